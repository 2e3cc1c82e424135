/*
 * Drives the input queue through a stepped test world and checks what the static Input calls
 * report afterwards. Queue calls record presses, moves and releases; world.Step lets InputSystem
 * apply them, and from then on the pointer, touch and event queries describe that frame. Edges
 * such as PointerWentDown hold for a single frame, so the tests check directly after the step that
 * should raise them.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace Engine {
namespace {

class InputTest : public ::testing::Test {
protected:
  InputTest() { world.AddSystem<InputSystem>(); }
  TestWorld world;
};

TEST_F(InputTest, PrimaryPointerFollowsFirstFingerAndReportsEdgesOncePerFrame) {
  Input::QueueDown(0, {10.0f, 20.0f});
  EXPECT_FALSE(Input::PointerHeld()) << "queued input waits for the next frame";
  world.Step();
  EXPECT_TRUE(Input::PointerWentDown());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(10.0f, 20.0f));

  // Two fingers in one frame: finger 0 moves from (10, 20) to (15, 25), giving its delta of (5,
  // 5), while finger 1 begins. Finger 0 keeps the pointer because it was down first.
  Input::QueueDown(1, {300.0f, 400.0f});
  Input::QueueMove(0, {15.0f, 25.0f});
  world.Step();
  EXPECT_FALSE(Input::PointerWentDown()) << "a second finger is not a new primary press";
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(15.0f, 25.0f));
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::MOVED);
  EXPECT_EQ(Input::FindTouch(0)->deltaPosition, glm::vec2(5.0f, 5.0f));
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::BEGAN);

  Input::QueueUp(0);
  world.Step();
  EXPECT_FALSE(Input::PointerWentUp()) << "finger 1 still holds the pointer";
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(300.0f, 400.0f)) << "primary passes to the oldest held finger";
  // A lifted finger stays listed for the frame of its release, so readers can still see ENDED.
  EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::ENDED);

  Input::QueueUp(1, {310.0f, 390.0f});
  world.Step();
  EXPECT_TRUE(Input::PointerWentUp());
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(310.0f, 390.0f));
  // The one touch left is finger 1 in its ENDED frame; finger 0 was dropped at this step.
  EXPECT_EQ(Input::TouchCount(), 1);
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::PointerWentUp());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(310.0f, 390.0f)) << "stays at the release point";
}

TEST_F(InputTest, PressAndReleaseInOneFrameGiveBothEdgesAndBothEvents) {
  Input::QueueDown(0, {5.0f, 6.0f});
  Input::QueueUp(0);
  world.Step();
  EXPECT_TRUE(Input::PointerWentDown());
  EXPECT_TRUE(Input::PointerWentUp());
  EXPECT_FALSE(Input::PointerHeld());
  ASSERT_EQ(Input::FrameEvents().size(), 2u);
  EXPECT_EQ(Input::FrameEvents()[0].kind, PointerEvent::Kind::DOWN);
  EXPECT_EQ(Input::FrameEvents()[1].kind, PointerEvent::Kind::UP);
  ASSERT_NE(Input::FindTouch(0), nullptr);
  // The phase can hold just one value and ENDED wins here, so this flag is what still tells of the
  // press.
  EXPECT_TRUE(Input::FindTouch(0)->beganThisFrame);
  EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::ENDED);
}

TEST_F(InputTest, StrayReleaseRepeatedPressAndHoverAreHarmless) {
  Input::QueueUp(3);                      // never went down
  Input::QueueMove(0, {50.0f, 60.0f});    // hovering mouse
  world.Step();
  EXPECT_FALSE(Input::PointerWentUp());
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(50.0f, 60.0f));

  Input::QueueDown(0, {1.0f, 1.0f});
  Input::QueueDown(0, {2.0f, 2.0f});      // already held: a move
  // Asked before the step, so the answer has to take the queued press into account.
  EXPECT_TRUE(Input::WillBeHeld(0));
  world.Step();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(2.0f, 2.0f));
}

TEST_F(InputTest, BackKeyLastsOneFrameAndResetForgetsEverything) {
  Input::QueueBack();
  Input::QueueDown(0, {1.0f, 1.0f});
  world.Step();
  EXPECT_TRUE(Input::BackPressed());
  world.Step();
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_TRUE(Input::PointerHeld());
  Input::QueueUp(0);
  // Reset comes while the release is still queued. The release must be dropped with the held
  // finger, or the next step would report an edge for a press that has been forgotten.
  Input::Reset();
  world.Step();
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerWentUp());
}

}  // namespace
}  // namespace Engine
