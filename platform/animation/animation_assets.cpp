#include "platform/animation/animation_assets.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
std::filesystem::path& Root() {
  static std::filesystem::path s_root = "assets";
  return s_root;
}

std::unordered_map<std::string, std::shared_ptr<void>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<void>> s_cache;
  static bool s_registered = [] {
    ResetList::Add([] { s_cache.clear(); });
    return true;
  }();
  (void)s_registered;
  return s_cache;
}
}  // namespace

void SetAnimationAssetRoot(std::filesystem::path root) {
  Root() = std::move(root);
  ClearAnimationAssetCache();
}

const std::filesystem::path& AnimationAssetRoot() { return Root(); }

std::filesystem::path AnimationAssetFile(const std::string& resourcePath) {
  return Root() / (resourcePath + ".json");
}

void ClearAnimationAssetCache() { Cache().clear(); }

namespace detail {

Status ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Status::Fail(file.string() + ": cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    return Status::Fail(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  return Status::Ok();
}

std::shared_ptr<void> FindCachedAsset(const std::string& key) {
  auto it = Cache().find(key);
  return it == Cache().end() ? nullptr : it->second;
}

void StoreCachedAsset(const std::string& key, std::shared_ptr<void> asset) { Cache()[key] = std::move(asset); }

}  // namespace detail

}  // namespace Engine
