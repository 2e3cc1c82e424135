/*
 * Fires bullets and other bodies at the cubes of one generated object and checks what a hit pays,
 * how a knocked cube moves and what the floor does with whatever falls onto it. The fixture starts
 * play, generates the object, switches on its cube form and lays the floor, so the tests
 * themselves mostly step physics. Results are read from the bank balance, the named counters, the
 * colour total and the cube's own state.
 */
#include "game/cube.h"

#include <gtest/gtest.h>

#include "game/cube_point_manager.h"
#include "game/floor.h"
#include "game/floor_cube_counter.h"
#include "gameplay/economy/simple_bank.h"
#include "line_rig.h"
#include "platform/scene/counters.h"

namespace LineTest {
namespace {

// Records the frame of every bullet contact its object receives.
struct BulletContacts : Component {
  // Equal numbers mean that the contacts began in the same frame, which at one physics step per
  // frame is also the same step.
  std::vector<int64_t> frames;
  void OnContactBegun(const Contact& contact) override {
    if (contact.otherObject->CompareTag(Cube::BULLET_TAG)) frames.push_back(Time::FrameCount());
  }
};

// One physics step per frame. An object shown in its cube form stands at the origin, its three
// cubes at (0, 0.5, 0), (0, 0.5, 0.3) and (0, 0.5, 0.6); the floor's trigger lies under it.
class CubeTest : public LineFixture {
protected:
  CubeTest() {
    Layout layout;
    // At 1 the generator stands too close to the beam for a first row, so the object generated by
    // hand below is the only one on the belt.
    layout.generatorX = 1;
    // The spacing of 1000 keeps the stream from spawning a second object while a test runs.
    BuildLine({Level({ObjectTemplate({.valuePerCube = 3})}, 1000.0f)}, layout);
    World().Step();
    object = &*generator->Generate({0, 0, 0});
    object->m_voxelObject->SetActive(true);
    floor = Volume("Untagged", {0, -3, 0}, {20, 1, 20});
    floor->AddComponent<FLoor>();
    floor->AddComponent<FloorCubeCounter>();
    World().StepSeconds(0.5);  // past the pipe's first 0.2 s
  }
  static int64_t Money() { return PlumekGameplay::SimpleBank::Instance()->Money(); }
  Cube& CubeAt(size_t i) const { return *object->m_cubes[i]; }

  ConveyorObject* object = nullptr;
  Ref<GameObject> floor;
};

TEST_F(CubeTest, TwoBulletsInOneStepKnockACubeLooseAndItPaysOnce) {
  Cube& cube = CubeAt(0);
  auto rb = cube.GetComponent<Rigidbody>();
  auto contacts = cube.GetGameObject().AddComponent<BulletContacts>();
  // From both sides at once: both touch the cube in the same physics step.
  Bullet({-1.0f, 0.5f, 0.0f}, {10, 0, 0});
  Bullet({1.0f, 0.5f, 0.0f}, {-10, 0, 0});
  // A bullet covers the 1 unit to the cube in about 0.1 s at speed 10; the limit of 30 steps ends
  // the loop if neither arrives.
  for (int i = 0; i < 30 && !cube.Hitted(); ++i) World().Step();
  ASSERT_TRUE(cube.Hitted());
  ASSERT_EQ(contacts->frames.size(), 2u);
  EXPECT_EQ(contacts->frames[0], contacts->frames[1]) << "both bullets touched in the same step";
  // The cube is worth 3, so a balance of 6 would mean that both contacts had paid.
  EXPECT_EQ(Money(), 3);
  EXPECT_EQ(Counters::Get("cubes_knocked"), 1);
  EXPECT_FALSE(rb->IsKinematic());
  EXPECT_EQ(cube.GetGameObject().Layer(), LayerMask::NameToLayer(Cube::FREE_CUBE_LAYER));
  EXPECT_EQ(cube.GetTransform().Parent(), &object->m_voxelObject->GetTransform()) << "it stays with its object";
  EXPECT_FALSE(CubeAt(1).Hitted());

  // The force of (0, 250, 125) acts over the next step: 5 up and 2.5 sideways for a 1 kg cube.
  World().Step();
  // The figures come from a step of 0.02 s: 125 × 0.02 = 2.5 along z and 250 × 0.02 = 5 upwards.
  // The bound for y is looser because gravity pulls in the same step.
  EXPECT_NEAR(rb->Velocity().z, 2.5f, 0.3f);
  EXPECT_GT(rb->Velocity().y, 4.0f);
  EXPECT_GT(glm::length(rb->AngularVelocity()), 0.0f) << "spun by the random torque";
  World().StepSeconds(0.5);
  EXPECT_EQ(Money(), 3) << "later touches pay nothing";
  EXPECT_FALSE(CubeAt(1).Hitted()) << "a loose cube passes through its riding neighbours";
}

TEST_F(CubeTest, AKnockedCubeFallsOutOfItsObjectAndTheFloorPipesItAndCountsItsColour) {
  Cube& cube = CubeAt(0);
  // A Ref turns false once its object is destroyed, so this one can show at the end that the cube
  // outlived the object it came from.
  Ref<GameObject> cubeObject = &cube.GetGameObject();
  Bullet({-1.0f, 0.5f, 0.0f}, {20, 0, 0});
  World().StepSeconds(3.0);
  ASSERT_TRUE(cubeObject);
  EXPECT_EQ(Counters::Get("cubes_piped"), 1);
  EXPECT_TRUE(cube.GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_EQ(cubeObject->Layer(), LayerMask::NameToLayer(Cube::PIPED_LAYER));
  EXPECT_FALSE(cube.Enabled());
  ASSERT_NE(cubeObject->GetTransform().Parent(), nullptr);
  EXPECT_EQ(cubeObject->GetTransform().Parent()->Owner().Name(), "PipeCarrier") << "riding the pipe";
  EXPECT_EQ(CubePointManager::redPoints, 1) << "Red_Glossy counts red";
  EXPECT_EQ(Money(), 3);
  // Destroying the object no longer takes the piped cube with it.
  DestroyImmediate(&object->GetGameObject());
  EXPECT_TRUE(cubeObject);
}

TEST_F(CubeTest, OnlyBulletsKnockCubesAndTheFloorDestroysAnythingElse) {
  auto rock = GameObject::Create("Rock");
  rock->GetTransform().SetPosition({-1.0f, 0.5f, 0.0f});
  rock->AddComponent<SphereCollider>()->SetRadius(0.05f);
  auto rockBody = rock->AddComponent<Rigidbody>();
  // Without gravity the rock stays at y 0.5, level with the first cube, and cannot drop past it
  // before touching.
  rockBody->SetUseGravity(false);
  rockBody->SetVelocity({10, 0, 0});
  World().StepSeconds(0.5);
  EXPECT_FALSE(CubeAt(0).Hitted());
  EXPECT_EQ(Money(), 0);

  // The bullet at x 5 and the rock at x -5 go down clear of the cubes but inside the floor's width
  // of 20.
  Ref<GameObject> stray = Bullet({5, 0, 0}, {0, -10, 0});
  Ref<GameObject> stone = rock;
  rock->GetTransform().SetPosition({-5, 0, 0});
  rockBody->SetVelocity({0, -10, 0});
  World().StepSeconds(1.0);
  EXPECT_FALSE(stray) << "a bullet that missed is destroyed by the floor";
  EXPECT_FALSE(stone);
  EXPECT_EQ(Counters::Get("cubes_piped"), 0);
}

TEST_F(CubeTest, PipingWithoutABulletLeavesTheCubeUnpaid) {
  Cube& cube = CubeAt(2);
  cube.PipeIt();
  EXPECT_EQ(cube.GetTransform().Parent(), nullptr);
  EXPECT_EQ(cube.GetTransform().Position(), glm::vec3(0.0f, 0.5f, 0.6f)) << "detached where it stood";
  EXPECT_FALSE(cube.Enabled());
  EXPECT_EQ(Money(), 0);
  // PipeIt only detaches the cube; the carrier becomes its parent in a later step. The half second
  // spent in the fixture has already taken the pipe past its first interval, so one step is
  // enough.
  World().Step();
  EXPECT_EQ(cube.GetTransform().Parent()->Owner().Name(), "PipeCarrier");
}

}  // namespace
}  // namespace LineTest
