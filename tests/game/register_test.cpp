#include "game/register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/scene/method_registry.h"
#include "platform/testing/test_world.h"

namespace {

namespace fs = std::filesystem;

// Calls `visit` with every JSON object of every shipped asset file, nested ones included.
void VisitAssetObjects(const std::function<void(const nlohmann::json&)>& visit) {
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& value) {
    if (value.is_object()) {
      visit(value);
      for (const auto& item : value.items()) walk(item.value());
    } else if (value.is_array()) {
      for (const auto& item : value) walk(item);
    }
  };
  for (const auto& entry : fs::recursive_directory_iterator(CONVEYOR_SOURCE_DIR "/assets")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    walk(nlohmann::json::parse(in, nullptr, false));
  }
}

// Every {"component": TYPE, "method": NAME} binding of the shipped asset files whose TYPE is one
// of the game's components (animation events and button actions alike).
std::set<std::pair<std::string, std::string>> GameBindings() {
  std::set<std::pair<std::string, std::string>> bindings;
  VisitAssetObjects([&](const nlohmann::json& value) {
    if (value.contains("component") && value.contains("method") && value["component"].is_string() &&
        value["method"].is_string())
      bindings.insert({value["component"].get<std::string>(), value["method"].get<std::string>()});
  });
  return bindings;
}

// Every component of the shipped asset files ({"type": TYPE, "fields": {...}}), with the names
// of the fields it sets, and every override of one ({"component": TYPE, "fields": {...}}).
std::vector<std::pair<std::string, std::vector<std::string>>> FieldsSet() {
  std::vector<std::pair<std::string, std::vector<std::string>>> found;
  VisitAssetObjects([&](const nlohmann::json& value) {
    for (const char* key : {"type", "component"})
      if (value.contains(key) && value[key].is_string() && value.contains("fields") && value["fields"].is_object()) {
        std::vector<std::string> names;
        for (const auto& field : value["fields"].items()) names.push_back(field.key());
        found.push_back({value[key].get<std::string>(), names});
      }
  });
  return found;
}

TEST(GameRegisterTest, EveryFieldTheAssetFilesSetOnAGameComponentIsDeclared) {
  Engine::TestWorld world;
  RegisterGameComponents();
  int checked = 0;
  for (const auto& [typeName, names] : FieldsSet()) {
    const Engine::ComponentType* type = Engine::ComponentRegistry::Find(typeName);
    if (type == nullptr) continue;  // a component of a lower library, registered there
    for (const std::string& name : names) {
      bool declared = false;
      for (const Engine::FieldInfo& field : type->fields) declared = declared || field.name == name;
      EXPECT_TRUE(declared) << typeName << "." << name;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
}

TEST(GameRegisterTest, EveryMethodTheAssetFilesBindOnAGameComponentIsRegistered) {
  Engine::TestWorld world;
  RegisterGameComponents();
  auto holder = Engine::GameObject::Create("Holder");
  holder->SetActive(false);  // components of an inactive object are not created: no hooks run
  int checked = 0;
  for (const auto& [typeName, method] : GameBindings()) {
    const Engine::ComponentType* type = Engine::ComponentRegistry::Find(typeName);
    if (type == nullptr) continue;  // a component of a lower library, registered there
    auto component = holder->AddComponent(*type);
    EXPECT_TRUE(Engine::MethodRegistry::Has(*component, method)) << typeName << "." << method;
    ++checked;
  }
  EXPECT_GE(checked, 1) << "the upgrade buttons bind OnButtonPress";
}

}  // namespace
