// The usage block at the top of the touch area header, compiled and run as it is written there.
// The block sits verbatim between BEGIN and END markers naming its header; the canvas and the
// shooter it talks to are scaffolding.
#include <gtest/gtest.h>

#include "gameplay/input/touch_area.h"
#include "platform/input/input.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(GameplayInputHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/input/header_examples_test.cpp", "gameplay/input"),
            std::vector<std::string>{});
}

class Shooter {
public:
  Shooter() {
    // BEGIN touch_area.h
    PlumekGameplay::TouchArea::Input.Add(this, &Shooter::TouchArea_Input);
    // END touch_area.h
  }
  ~Shooter() { PlumekGameplay::TouchArea::Input.Remove(this, &Shooter::TouchArea_Input); }
  void TouchArea_Input(PlumekGameplay::TouchArea::PressType press);
  bool m_firing = false;
};

// BEGIN touch_area.h (handler)
void Shooter::TouchArea_Input(PlumekGameplay::TouchArea::PressType press) {
  m_firing = press == PlumekGameplay::TouchArea::PressType::DOWN;
}
// END touch_area.h (handler)

TEST(GameplayInputHeaderExamplesTest, ShooterFiresWhileAFingerIsDownOnTheArea) {
  Engine::TestWorld world;
  world.AddSystem<Engine::InputSystem>();
  world.AddSystem<Engine::EventSystem>();
  auto canvas = Engine::GameObject::Create("Canvas");
  canvas->AddComponent<Engine::RectTransform>();
  canvas->AddComponent<Engine::Canvas>();
  canvas->AddComponent<Engine::CanvasScaler>();
  auto area = Engine::GameObject::Create("TouchArea", &canvas->GetTransform());
  area->AddComponent<Engine::RectTransform>();
  area->AddComponent<Engine::Image>();
  area->AddComponent<PlumekGameplay::TouchArea>();
  Shooter shooter;
  Engine::Input::QueueDown(0, {360.0f, 640.0f});
  world.Step();
  EXPECT_TRUE(shooter.m_firing);
  Engine::Input::QueueUp(0);
  world.Step();
  EXPECT_FALSE(shooter.m_firing);
}

}  // namespace
}  // namespace HeaderExamples
