/*
 * Reads an experience table from a JSON resource and reports a bad file as a failed Result instead
 * of an exception. The field loader needs a context for resolving references, so Load passes one
 * that rejects them all.
 */
#include "gameplay/experience/exp_data.h"

#include "platform/assets/assets.h"

namespace PlumekGameplay {

namespace {

// A data table refers to nothing else: any reference in it is a mistake in the file.
class NoReferences : public Engine::FieldLoadContext {
public:
  Engine::GameObject* ResolveObject(const nlohmann::json&) override {
    throw Engine::FieldError("a data table cannot refer to scene objects");
  }
  Engine::GameObject* ResolveTemplate(const std::string&) override {
    throw Engine::FieldError("a data table cannot refer to templates");
  }
};

}  // namespace

Engine::Result<std::shared_ptr<ExpData>> ExpData::Load(const std::string& resourcePath) {
  std::filesystem::path file = Engine::Assets::ResourceFile(resourcePath);
  nlohmann::json json;
  if (Engine::Status read = Engine::Assets::ReadJson(file, json); !read) return Engine::Fail(read.error);
  auto table = std::make_shared<ExpData>();
  NoReferences context;
  try {
    Engine::FieldTraits<ExpData>::Load(*table, json, context);
  } catch (const Engine::FieldError& e) {
    // Covers rejected references as well as other field errors. The partly filled table is
    // discarded, and the file path is put in front of the message.
    return Engine::Fail(file.string() + ": " + e.what());
  }
  return table;
}

}  // namespace PlumekGameplay
