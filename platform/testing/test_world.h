#pragma once
/// A headless world for tests: a fresh world, every piece of static state reset, the clock pinned,
/// the random generator seeded, and a scene loader serving scenes built in code.
///
///   Engine::TestWorld world;
///   auto probe = Engine::GameObject::Create("Probe");
///   world.Step(3);                               // three frames of 1/60 s

#include <functional>
#include <map>

#include "platform/scene/world.h"

namespace Engine {

class TestWorld : public World {
public:
  explicit TestWorld(float frameSeconds = 1.0f / 60.0f);
  ~TestWorld();

  /// Runs `frames` frames of the fixed frame time.
  void Step(int frames = 1);
  /// Runs frames until `seconds` of game time have passed.
  void StepSeconds(double seconds);
  /// Serves LoadScene(name) by calling `build` (which creates the scene's objects detached).
  void AddScene(const std::string& name, std::function<std::vector<Ref<GameObject>>()> build);

  float FrameSeconds() const { return m_frameSeconds; }

private:
  float m_frameSeconds;
  std::map<std::string, std::function<std::vector<Ref<GameObject>>()>> m_scenes;
};

}  // namespace Engine
