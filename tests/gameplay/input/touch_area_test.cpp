/*
 * Sends queued finger events through the input and event systems to a TouchArea on a canvas and
 * checks the DOWN and UP values that its static Input event raises. The fixture's subscription
 * appends each value to presses, which grows through a whole test, so later comparisons include
 * the earlier presses. Queued input takes effect at the next world.Step.
 */
#include "gameplay/input/touch_area.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::TouchArea;
using Press = TouchArea::PressType;

// A 720 x 1280 canvas whose lower half is a touch area; the upper half is empty.
class TouchAreaTest : public ::testing::Test {
protected:
  void SetUp() override {
    world.AddSystem<Engine::InputSystem>();
    world.AddSystem<Engine::EventSystem>();
    auto canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    auto area = Engine::GameObject::Create("TouchArea", &canvas->GetTransform());
    auto rect = area->AddComponent<Engine::RectTransform>();
    // Centred at y = 640 - 320 = 320 with a height of 640, the area covers y from 0 to 640, so
    // INSIDE at 300 hits it and OUTSIDE at 1000 does not.
    rect->m_sizeDelta = {720.0f, 640.0f};
    rect->SetAnchoredPosition({0.0f, -320.0f});
    area->AddComponent<Engine::Image>();
    area->AddComponent<TouchArea>();
    TouchArea::Input.Add(this, [this](Press press) { presses.push_back(press); });
  }

  static constexpr glm::vec2 INSIDE{360.0f, 300.0f};
  static constexpr glm::vec2 OUTSIDE{360.0f, 1000.0f};
  Engine::TestWorld world;
  std::vector<Press> presses;
};

TEST_F(TouchAreaTest, PressAndReleaseGiveDownThenUpAlsoWhenLiftedElsewhere) {
  Engine::Input::QueueDown(0, INSIDE);
  world.Step(1);
  EXPECT_EQ(presses, std::vector<Press>{Press::DOWN});
  // The finger leaves the area before it lifts, yet the UP still has to arrive.
  Engine::Input::QueueMove(0, OUTSIDE);
  world.Step(1);
  Engine::Input::QueueUp(0);
  world.Step(1);
  EXPECT_EQ(presses, (std::vector<Press>{Press::DOWN, Press::UP})) << "the release goes to the pressed element";

  Engine::Input::QueueDown(0, OUTSIDE);
  world.Step(1);
  Engine::Input::QueueUp(0);
  world.Step(1);
  EXPECT_EQ(presses.size(), 2u) << "a press beside the area says nothing";

  Engine::Input::QueueDown(0, INSIDE);
  // Both events wait for the same step, so neither may swallow the other.
  Engine::Input::QueueUp(0);
  world.Step(1);
  EXPECT_EQ(presses, (std::vector<Press>{Press::DOWN, Press::UP, Press::DOWN, Press::UP})) << "a tap within one frame";
}

TEST_F(TouchAreaTest, EachFingerGivesItsOwnDownAndUp) {
  Engine::Input::QueueDown(0, INSIDE);
  world.Step(1);
  Engine::Input::QueueDown(1, INSIDE + glm::vec2(100.0f, 0.0f));
  world.Step(1);
  // Fingers are told apart by their id: lifting 0 gives its UP although 1 keeps the pointer held.
  Engine::Input::QueueUp(0);
  world.Step(1);
  EXPECT_EQ(presses, (std::vector<Press>{Press::DOWN, Press::DOWN, Press::UP}))
      << "the first finger's release while the second still holds";
  EXPECT_TRUE(Engine::Input::PointerHeld());
  Engine::Input::QueueUp(1);
  world.Step(1);
  EXPECT_EQ(presses.back(), Press::UP);
  EXPECT_EQ(presses.size(), 4u);
}

TEST_F(TouchAreaTest, WithoutSubscribersARaiseDoesNothingAndSubscribersRunInOrder) {
  // Drops the fixture's listener, which was added under the key `this`, so the raise below finds
  // the event empty.
  TouchArea::Input.Remove(this);
  TouchArea::SendInputEvent(Press::UP);  // nobody listens: nothing happens
  std::vector<std::string> order;
  int a = 0, b = 0;
  // The addresses of a and b serve as distinct owner keys; their values are not used.
  TouchArea::Input.Add(&a, [&](Press) { order.push_back("a"); });
  TouchArea::Input.Add(&b, [&](Press) { order.push_back("b"); });
  TouchArea::SendInputEvent(Press::DOWN);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(static_cast<int>(Press::DOWN), 0);
  EXPECT_EQ(static_cast<int>(Press::UP), 1);
}

}  // namespace
