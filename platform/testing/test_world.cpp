/*
 * Resets the shared static state, pins the clock and seeds the random generator whenever a world
 * is constructed, so tests start from the same point. Scenes registered by name are built afresh
 * on each load, and stepping runs frames of one fixed length.
 */
#include "platform/testing/test_world.h"

#include <cmath>

#include "platform/scene/application.h"
#include "platform/scene/counters.h"
#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
int PrepareStatics() {
  ResetList::ResetAll();
  Time::Reset();
  Clock::Reset();
  Clock::SetFixedUtcMs(1'800'000'000'000);
  Random::Seed(12345);
  Log::ResetCounters();
  Counters::Reset();
  Application::Reset();
  return 0;
}
}  // namespace

TestWorld::TestWorld(float frameSeconds) : World(), m_frameSeconds(frameSeconds) {
  PrepareStatics();
  SetSceneLoader([this](const std::string& name, std::vector<GameObject*>& roots) {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) return Status::Fail("no test scene \"" + name + "\"");
    for (const Ref<GameObject>& root : it->second())
      if (root) roots.push_back(root.Get());
    return Status::Ok();
  });
}

TestWorld::~TestWorld() = default;

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) Frame(m_frameSeconds);
}

void TestWorld::StepSeconds(double seconds) {
  // A part frame rounds up, but 1e-6 absorbs float error: at 0.02f, 0.06 seconds divides to just
  // over 3 and still gives 3 frames, not 4.
  int frames = static_cast<int>(std::ceil(seconds / m_frameSeconds - 1e-6));
  Step(frames);
}

void TestWorld::AddScene(const std::string& name, std::function<std::vector<Ref<GameObject>>()> build) {
  m_scenes[name] = std::move(build);
}

}  // namespace Engine
