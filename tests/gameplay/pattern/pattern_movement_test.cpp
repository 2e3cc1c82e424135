/*
 * Steps a world of 0.25 s frames and compares the transform, timer and callback of a
 * PatternMovement with values worked out by hand. MakeMovement builds the subject of each test: x
 * runs linearly from 0 to 1, so without reversal x is the share of the duration that has passed.
 * Play takes a callback, a time offset and a speed, and the world's steps then advance the
 * movement until its last pass ends or it is paused or stopped.
 */
#include "gameplay/pattern/pattern_movement.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::PatternMovement;
using TYPE = PatternMovement::TYPE;

class PatternMovementTest : public ::testing::Test {
protected:
  explicit PatternMovementTest(float frame = 0.25f) : world(frame) {}
  // A position movement along x from 0 to 1 with a linear curve.
  Engine::Ref<PatternMovement> MakeMovement(float duration, int loops = 0, bool pingpong = false) {
    auto m = Engine::GameObject::Create("Mover")->AddComponent<PatternMovement>();
    m->m_type = TYPE::POSITION;
    m->m_initial = {0, 0, 0};
    m->m_end = {1, 0, 0};
    m->m_duration = duration;
    m->m_loops = loops;
    m->m_pingpong = pingpong;
    m->m_curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    return m;
  }
  float X(PatternMovement* m) { return m->GetTransform().LocalPosition().x; }
  Engine::TestWorld world;
};

TEST_F(PatternMovementTest, LoopsPingPongAndOneCallback) {
  auto m = MakeMovement(1.0f, 2, true);
  int calls = 0;
  // m_loops counts repeats after the first pass, so 2 gives three passes; the callback belongs to
  // the end of the last one.
  m->Play([&](float) { ++calls; }, 0.0f, 1.0f);
  std::vector<float> xs;
  for (int i = 0; i < 12; ++i) {
    world.Step();
    xs.push_back(X(m.Get()));
  }
  // Three passes of four frames: forwards, backwards, forwards.
  std::vector<float> expected{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1};
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << i;
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(m->IsActive());
  world.Step(4);
  EXPECT_EQ(calls, 1);
}

TEST_F(PatternMovementTest, NegativeLoopsNeverEnd) {
  auto m = MakeMovement(0.5f, -1);
  int calls = 0;
  m->Play([&](float) { ++calls; }, 0.0f, 1.0f);
  // 40 frames are 10 s, or 20 passes of 0.5 s.
  world.Step(40);
  EXPECT_TRUE(m->IsActive());
  EXPECT_EQ(calls, 0);
}

TEST_F(PatternMovementTest, OvershootCarriesIntoTheNextPassOrTheCallback) {
  auto m = MakeMovement(0.7f, 1);
  // An overshoot is not negative, so -1 shows a callback that did not run.
  float overshoot = -1.0f;
  m->Play([&](float o) { overshoot = o; }, 0.0f, 1.0f);
  world.Step(3);  // 0.75: 0.05 past the end
  EXPECT_NEAR(m->Timer(), 0.05f, 1e-5f);
  world.Step(3);  // 0.05 + 0.75 = 0.8: 0.1 past
  EXPECT_NEAR(overshoot, 0.1f, 1e-5f);
}

TEST_F(PatternMovementTest, InitialTimeStartsPartWayAndWraps) {
  auto m = MakeMovement(2.0f);
  m->m_initialTime = 0.5f;
  m->Play({}, 0.0f, 1.0f);
  std::vector<float> xs;
  for (int i = 0; i < 8; ++i) {
    world.Step();
    xs.push_back(X(m.Get()));
  }
  // 0.5 s of a 2 s pass is a start at 0.25, and each frame adds 0.125. The value 1 is still shown
  // before the wrap, and the eighth frame is back at 0.25.
  std::vector<float> expected{0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 0.125f, 0.25f};
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << i;
  EXPECT_FALSE(m->IsActive()) << "the pass ends where it began";
}

TEST_F(PatternMovementTest, ReversedSpeedAndOffset) {
  auto m = MakeMovement(1.0f);
  m->m_reversed = true;
  m->Play({}, 0.25f, 2.0f);
  world.Step();
  EXPECT_NEAR(X(m.Get()), 0.25f, 1e-5f) << "timer 0.25 + 0.5: three quarters of the way back";
  // PlayBackwards on a reversed movement runs forwards: x is 0.25 after one frame, not 0.75.
  m->PlayBackwards({}, 0.0f, 1.0f);
  world.Step();
  EXPECT_NEAR(X(m.Get()), 0.25f, 1e-5f);
}

TEST_F(PatternMovementTest, PauseKeepsTheTimerAndPlayRestarts) {
  auto m = MakeMovement(1.0f);
  m->Play({}, 0.0f, 1.0f);
  world.Step(2);
  m->Pause();
  world.Step(2);
  EXPECT_NEAR(m->Timer(), 0.5f, 1e-5f);
  EXPECT_NEAR(X(m.Get()), 0.5f, 1e-5f);
  // Play starts over from zero; resuming from the kept timer would give 0.75.
  m->Play({}, 0.0f, 1.0f);
  world.Step();
  EXPECT_NEAR(X(m.Get()), 0.25f, 1e-5f);
}

TEST_F(PatternMovementTest, StopResetsThePropertyByType) {
  auto m = MakeMovement(1.0f);
  m->Play({}, 0.0f, 1.0f);
  world.Step(2);
  m->Stop(false);
  EXPECT_NEAR(X(m.Get()), 0.5f, 1e-5f);
  // Stop(true) works on a movement already stopped and writes m_initial to the property m_type
  // names, so changing both fields is enough to test scale and rotation.
  m->Stop(true);
  EXPECT_NEAR(X(m.Get()), 0.0f, 1e-5f);
  m->m_type = TYPE::SCALE;
  m->m_initial = {2, 2, 2};
  m->Stop(true);
  EXPECT_FLOAT_EQ(m->GetTransform().LocalScale().y, 2.0f);
  m->m_type = TYPE::ROTATION;
  m->m_initial = {0, 90, 0};
  m->Stop(true);
  EXPECT_NEAR(m->GetTransform().Forward().x, 1.0f, 1e-5f);
}

TEST_F(PatternMovementTest, SplineMovementMirrorsTheRatioAndOrients) {
  auto spline = Engine::GameObject::Create("Path")->AddComponent<PlumekGameplay::Spline>();
  spline->m_points = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
  auto m = MakeMovement(1.0f);
  m->m_type = TYPE::SPLINE;
  m->m_spline = spline;
  m->m_orientateToSplineDirection = true;
  m->m_reversed = true;
  m->Play({}, 0.0f, 1.0f);
  world.Step();
  // Reversed, the ratio after one frame is 1 - 0.25 = 0.75, and 0.75 of the 3 units is 2.25. The
  // object still faces +z, along the spline and not along its travel.
  EXPECT_NEAR(m->GetTransform().LocalPosition().z, 2.25f, 1e-5f);
  EXPECT_NEAR(m->GetTransform().Forward().z, 1.0f, 1e-5f);
  m->Stop(true);
  EXPECT_NEAR(m->GetTransform().LocalPosition().z, 0.0f, 1e-5f);
}

TEST_F(PatternMovementTest, PlayAtStartWithItsOffset) {
  auto m = MakeMovement(1.0f);
  m->m_playAtStart = true;
  m->m_timeOffset = 0.5f;
  world.Step();
  // The first step both starts the movement and advances it: 0.5 + 0.25.
  EXPECT_NEAR(X(m.Get()), 0.75f, 1e-5f);
}

}  // namespace
