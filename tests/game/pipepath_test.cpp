#include "game/pipepath.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/testing/test_world.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

// Frames of 1/8 s, so times add up exactly.
class PipepathTest : public ::testing::Test {
protected:
  static constexpr float FRAME = 0.125f;
  Engine::TestWorld world{FRAME};

  Engine::Ref<Pipepath> MakePipe(const std::vector<glm::vec3>& points) {
    auto pipe = GameObject::Create("Pipe")->AddComponent<Pipepath>();
    for (glm::vec3 p : points) {
      auto point = GameObject::Create("Point");
      point->GetTransform().SetPosition(p);
      pipe->m_pathPoints.emplace_back(point);
    }
    return pipe;
  }
  static Ref<GameObject> NewCube() { return GameObject::Create("Cube"); }
  static GameObject* Carrier(const Ref<GameObject>& cube) {
    Engine::Transform* parent = cube->GetTransform().Parent();
    return parent != nullptr ? &parent->Owner() : nullptr;
  }
};

TEST_F(PipepathTest, OneCubePerFifthOfASecondIsAdmittedAndTheRestAreDestroyed) {
  auto pipe = MakePipe({{0, 0, 0}, {100, 0, 0}});
  Ref<GameObject> early = NewCube();
  pipe->AddObject(&*early);  // 0 s after the scene's start: the last admission counts as 0
  world.Step(4);
  EXPECT_FALSE(early);

  // Handovers after the 4th, 5th, 6th and 9th frame of 1/8 s: admitted; refused 0.125 s after;
  // admitted 0.25 s after the last admission; admitted 0.375 s after, and a second one refused.
  struct Case {
    int frame;
    bool admitted;
  };
  const Case cases[] = {{4, true}, {5, false}, {6, true}, {9, true}, {9, false}};
  std::vector<Ref<GameObject>> cubes;
  double lastAdmission = 0.0;
  int frame = 4;
  for (const Case& c : cases) {
    if (c.frame > frame) world.Step(c.frame - frame);
    frame = c.frame;
    cubes.push_back(NewCube());
    pipe->AddObject(&*cubes.back());
    if (c.admitted) lastAdmission = Engine::Time::TimeSinceSceneLoad();
  }
  world.Step();
  for (size_t i = 0; i < cubes.size(); ++i) EXPECT_EQ(static_cast<bool>(cubes[i]), cases[i].admitted) << "case " << i;
  EXPECT_FLOAT_EQ(pipe->TimeStamp(), static_cast<float>(lastAdmission));
}

TEST_F(PipepathTest, TheCarrierTravelsAtEightUnitsPerSecondCarryingEachSegmentsOvershootIntoTheNext) {
  // Segments of 2.5 units (0.3125 s) each: 0.375 s into the first leaves 0.0625 s for the second,
  // which then ends after two frames instead of three.
  auto pipe = MakePipe({{0, 0, 0}, {2.5f, 0, 0}, {2.5f, 0, 2.5f}});
  world.StepSeconds(0.5);
  Ref<GameObject> cube = NewCube();
  pipe->AddObject(&*cube);
  EXPECT_EQ(Carrier(cube), nullptr) << "attached after one frame";
  std::vector<glm::vec3> shown;
  Ref<GameObject> carrier;
  for (int frame = 0; frame < 10 && cube; ++frame) {
    world.Step();
    if (cube && !carrier && Carrier(cube) != nullptr) {
      carrier = Carrier(cube);
      EXPECT_EQ(cube->GetTransform().LocalPosition().x, 0.5f);
      EXPECT_LE(std::abs(cube->GetTransform().LocalPosition().y), 0.5f);
    }
    if (cube) shown.push_back(carrier->GetTransform().Position());
  }
  EXPECT_FALSE(cube) << "destroyed with its carrier";
  EXPECT_FALSE(carrier);
  // Each frame shows the position before that frame's advance.
  const std::vector<glm::vec3> expected = {{0, 0, 0}, {1.0f, 0, 0}, {2.0f, 0, 0}, {2.5f, 0, 0.5f}, {2.5f, 0, 1.5f}};
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_LT(glm::distance(shown[i], expected[i]), 1e-4f) << "frame " << i;
}

TEST_F(PipepathTest, CubesRideHalfAUnitAlongTheirCarrierAndAtMostHalfAUnitUpOrDown) {
  auto pipe = MakePipe({{0, 0, 0}, {100, 0, 0}});
  world.StepSeconds(0.5);
  float low = 1.0f, high = -1.0f;
  for (int i = 0; i < 40; ++i) {
    Ref<GameObject> cube = NewCube();
    pipe->AddObject(&*cube);
    world.Step();  // attached after one frame
    ASSERT_NE(Carrier(cube), nullptr) << "cube " << i;
    const glm::vec3 p = cube->GetTransform().LocalPosition();
    EXPECT_EQ(p.x, 0.5f) << "cube " << i;
    EXPECT_EQ(p.z, 0.0f) << "cube " << i;
    low = std::min(low, p.y);
    high = std::max(high, p.y);
    world.Step();  // two frames, 0.25 s: past the admission interval
  }
  EXPECT_GE(low, -0.5f);
  EXPECT_LE(high, 0.5f);
  EXPECT_GT(high - low, 0.6f) << "spread over the pipe's height";
}

TEST_F(PipepathTest, ARouteOfFourAndEightUnitsTakesOneAndAHalfSecondsAndTheCarrierSpins) {
  auto pipe = MakePipe({{0, 0, 0}, {4, 0, 0}, {4, 8, 0}});
  world.StepSeconds(0.5);
  Ref<GameObject> cube = NewCube();
  pipe->AddObject(&*cube);
  world.Step();  // the wait at admission
  Ref<GameObject> carrier = Carrier(cube);
  ASSERT_TRUE(carrier);
  // 15 radians per second about its own up axis: 1.875 radians in one frame.
  const glm::vec3 forward = carrier->GetTransform().Forward();
  EXPECT_NEAR(std::atan2(forward.x, forward.z), 1.875f, 1e-3f);
  world.StepSeconds(1.5 - FRAME);
  EXPECT_TRUE(cube) << "the timer has just reached 1.5 s: the carrier goes on the next frame";
  world.Step();
  EXPECT_FALSE(cube);
}

TEST_F(PipepathTest, FewerThanTwoPointsDestroyTheCubeOneFrameAfterAdmission) {
  auto pipe = MakePipe({{0, 0, 0}});
  world.StepSeconds(0.5);
  Ref<GameObject> cube = NewCube();
  pipe->AddObject(&*cube);
  EXPECT_TRUE(cube);
  world.Step();
  EXPECT_FALSE(cube);
}

}  // namespace
