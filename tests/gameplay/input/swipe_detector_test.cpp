/*
 * Plays single-finger strokes through the input system and checks which of the four swipe events
 * SwipeDetector raises. The fixture puts the detector and a SwipeLog on one object and binds each
 * event by method name to the log, so a recognised swipe ends as a word in log->calls. Stroke
 * clears that list, presses, waits, releases and returns the word, which the tests compare with
 * the expected direction.
 */
#include "gameplay/input/swipe_detector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/method_registry.h"
#include "platform/testing/test_world.h"

namespace {

// Notes which swipe action was called.
class SwipeLog : public Engine::Component {
public:
  std::vector<std::string> calls;
  void Up() { calls.push_back("up"); }
  void Down() { calls.push_back("down"); }
  void Left() { calls.push_back("left"); }
  void Right() { calls.push_back("right"); }
};

Engine::BoundEvent CallOf(const Engine::Ref<Engine::GameObject>& target, const char* method) {
  Engine::BoundEvent event;
  Engine::BoundCall call;
  call.target = target;
  call.method = method;
  event.calls.push_back(call);
  return event;
}

class SwipeDetectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    world.AddSystem<Engine::InputSystem>();
    // The bound calls hold a method as text, so the names must be registered before an event can
    // reach SwipeLog.
    Engine::MethodRegistry::Register("Up", &SwipeLog::Up);
    Engine::MethodRegistry::Register("Down", &SwipeLog::Down);
    Engine::MethodRegistry::Register("Left", &SwipeLog::Left);
    Engine::MethodRegistry::Register("Right", &SwipeLog::Right);
    auto object = Engine::GameObject::Create("Swipe");
    log = object->AddComponent<SwipeLog>();
    detector = object->AddComponent<SwipeDetector>();
    detector->m_onSwipeUp = CallOf(object, "Up");
    detector->m_onSwipeDown = CallOf(object, "Down");
    detector->m_onSwipeLeft = CallOf(object, "Left");
    detector->m_onSwipeRight = CallOf(object, "Right");
    world.Step(1);
  }
  // A stroke of `length` pixels at `degrees` (0 = right, 90 = up) over `frames` frames of 1/60 s.
  std::string Stroke(float length, float degrees, int frames) {
    log->calls.clear();
    const glm::vec2 start{360.0f, 640.0f};
    const float rad = degrees * 3.14159265f / 180.0f;
    Engine::Input::QueueDown(0, start);
    world.Step(1);
    // The press has had its own step, so the release comes `frames` frames after it: 100 px over 3
    // frames is 100 / 0.05 s = 2000 px/s.
    world.Step(frames - 1);
    Engine::Input::QueueUp(0, start + length * glm::vec2(std::cos(rad), std::sin(rad)));
    world.Step(1);
    // "several" exposes a stroke that raised more than one event.
    return log->calls.empty() ? "none" : log->calls.size() == 1 ? log->calls[0] : "several";
  }

  Engine::TestWorld world;
  Engine::Ref<SwipeLog> log;
  Engine::Ref<SwipeDetector> detector;
};

TEST_F(SwipeDetectorTest, DirectionLengthAndSpeedDecide) {
  const struct {
    float length, degrees;
    int frames;
    const char* fired;
  } cases[] = {
      {100, 180, 3, "left"},   // 2000 px/s
      {100, 180, 6, "none"},   // 1000 px/s
      {100, 0, 3, "right"},
      {100, 90, 3, "up"},
      {100, 270, 3, "down"},
      {100, 30, 3, "right"},   // within 45 degrees of the horizontal
      {100, 60, 3, "up"},
      {100, 150, 3, "left"},
      {50, 180, 1, "none"},    // too short at any speed
      {60, 0, 1, "none"},      // the length must exceed the least
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " px at " + std::to_string(c.degrees) + " deg over " +
                 std::to_string(c.frames) + " frames");
    EXPECT_EQ(Stroke(c.length, c.degrees, c.frames), c.fired);
  }
}

TEST_F(SwipeDetectorTest, WiderAngleLimitLetsTheHorizontalWinDiagonals) {
  // At 50 degrees the stroke is 50 from the horizontal and 40 from the vertical, so both axes are
  // within 60 and the horizontal has to win.
  detector->m_maxAngleDiff = 60.0f;
  EXPECT_EQ(Stroke(100, 50, 3), "right");
  EXPECT_EQ(Stroke(100, 130, 3), "left");
  detector->m_maxAngleDiff = 20.0f;
  EXPECT_EQ(Stroke(100, 30, 3), "none") << "near no axis";
}

TEST_F(SwipeDetectorTest, PressAndReleaseInOneFrameIsNoSwipe) {
  log->calls.clear();
  // The 300 px are well over the least length, so the result does not come from a short stroke.
  Engine::Input::QueueDown(0, {100.0f, 100.0f});
  Engine::Input::QueueUp(0, {400.0f, 100.0f});
  world.Step(1);
  EXPECT_TRUE(log->calls.empty());
}

}  // namespace
