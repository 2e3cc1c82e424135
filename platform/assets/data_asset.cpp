#include <nlohmann/json.hpp>

#include "platform/assets/data_asset.h"

#include "platform/assets/assets.h"
#include "platform/scene/game_object.h"

namespace Engine::detail {

namespace {
// Templates resolve as in scene files; a data asset lives outside every scene, so it cannot name
// a scene object by id.
class DataAssetContext final : public FieldLoadContext {
public:
  GameObject* ResolveObject(const nlohmann::json&) override {
    throw FieldError("a data asset cannot refer to scene objects; name a template with {\"template\": path}");
  }
  GameObject* ResolveTemplate(const std::string& path) override {
    Result<Ref<GameObject>> root = Assets::LoadTemplate(path);
    if (!root) throw FieldError(root.Error());
    return root->Get();
  }
};
}  // namespace

Result<std::shared_ptr<const void>> ReadDataAsset(
    const std::string& path, const std::function<std::shared_ptr<const void>(const nlohmann::json&, FieldLoadContext&)>& build) {
  const std::filesystem::path file = Assets::File(path);
  if (file.empty()) return Fail("data asset \"" + path + "\": path leaves the asset folder");
  int depth = 0;
  Result<nlohmann::json> json = Assets::ReadJson(file, &depth);
  if (!json) return Fail(Assets::NestingScope::Reported(json.Error()));
  if (!json->is_object()) return Fail(file.string() + ": a data asset file needs a JSON object of fields");
  // Templates it names are read below it, so a chain through data assets counts all its files.
  Assets::NestingScope nesting(path, depth);
  DataAssetContext context;
  try {
    return build(*json, context);
  } catch (const FieldError& e) {
    return Fail(Assets::NestingScope::Reported(file.string() + ": " + e.what()));
  } catch (const nlohmann::json::exception& e) {
    return Fail(Assets::NestingScope::Reported(file.string() + ": " + e.what()));
  }
}

}  // namespace Engine::detail
