#pragma once
/// Static scene loading calls for game code.
///
///   if (!PlumekGameplay::SceneHelper::LoadSceneByName("Toolkit", Engine::LoadSceneMode::ADDITIVE)) return false;

#include <string>

#include "platform/scene/world.h"

namespace PlumekGameplay {

class SceneHelper {
public:
  /// Loads the active scene again by its name.
  static void ReloadScene();
  /// False when the scene cannot be loaded; otherwise loads it in `mode` and returns true.
  static bool LoadSceneByName(const std::string& m_name, Engine::LoadSceneMode mode);
  /// Whether a scene of that name can be loaded: its file exists under the asset root.
  static bool IsSceneValid(const std::string& m_name);
  /// False when no loaded scene has that name; otherwise unloads it and returns true.
  static bool UnloadScene(const std::string& m_name);
};

}  // namespace PlumekGameplay
