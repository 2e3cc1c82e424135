/*
 * Wraps the current world's scene calls, turning a missing file, a failed load or an unknown scene
 * into a false result.
 */
#include "gameplay/utilities/scene_helper.h"

#include <filesystem>

#include "platform/assets/assets.h"

namespace PlumekGameplay {

void SceneHelper::ReloadScene() {
  Engine::World& world = Engine::World::Current();
  // Kept as a separate string, so the name does not depend on the scene being replaced.
  std::string name = world.ActiveScene().Name();
  (void)world.LoadScene(name, Engine::LoadSceneMode::SINGLE);
}

bool SceneHelper::IsSceneValid(const std::string& m_name) {
  if (m_name.empty()) return false;
  std::error_code error;
  // The error_code overload reports file system errors as false instead of throwing.
  return std::filesystem::is_regular_file(Engine::Assets::File("Scenes/" + m_name + ".json"), error);
}

bool SceneHelper::LoadSceneByName(const std::string& m_name, Engine::LoadSceneMode mode) {
  if (!IsSceneValid(m_name)) return false;
  return Engine::World::Current().LoadScene(m_name, mode).IsOk();
}

bool SceneHelper::UnloadScene(const std::string& m_name) {
  Engine::World& world = Engine::World::Current();
  Engine::Scene* scene = world.FindScene(m_name);
  // A scene the world knows but has not loaded also counts as nothing to unload.
  if (scene == nullptr || !scene->IsLoaded()) return false;
  world.UnloadScene(*scene);
  return true;
}

}  // namespace PlumekGameplay
