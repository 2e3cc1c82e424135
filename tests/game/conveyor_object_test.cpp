/*
 * Runs conveyor objects through their life on a test line: spawned, moved, converted from model to
 * cube form, teleported to the return lane and put back in the generator's pool. Real trigger
 * volumes, the animation and stepped frames drive the main path, while other tests call single
 * steps directly. The gameplay events are shared by all objects, so the tests also count the
 * handlers left on them.
 */
#include "game/conveyor_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay_events.h"
#include "line_rig.h"

namespace LineTest {
namespace {

// Builds a line that spawns nothing by itself, so the objects in a test are the ones it asks for.
class ConveyorObjectTest : public LineFixture {
protected:
  ConveyorObjectTest() {
    Layout layout;
    layout.generatorX = 1;  // no first row
    BuildLine({Level({ObjectTemplate()}, 1000.0f)}, layout);  // and no stream
    World().Step();  // the game manager's first frame
  }
  ConveyorObject* Spawn(glm::vec3 at) { return &*generator->Generate(at); }
  /// Steps whole frames of 1/50 s.
  void Seconds(double seconds) { World().Step(static_cast<int>(std::lround(seconds * 50.0))); }
  static float X(const ConveyorObject* o) { return o->GetTransform().Position().x; }
  // Needs both halves of the swap: the model hidden and the cube form shown.
  static bool Converted(const ConveyorObject* o) {
    return !o->m_3dObject->ActiveSelf() && o->m_voxelObject->ActiveSelf();
  }
};

TEST_F(ConveyorObjectTest, AWholeLifeThroughRealTriggers) {
  Volume(ConveyorObject::CONVERSOR_TAG, {-2, 0, 0});
  Volume(ConveyorObject::CONVERSOR_TAG, {-3, 0, 0});  // a second converter plays nothing
  Volume(ConveyorObject::TELEPORT_TAG, {-5, 0, 0});
  ConveyorObject* object = Spawn({0, 0, 0});
  // The root and cubes are held separately because they are checked again after the object has
  // left the line.
  Ref<GameObject> root = &object->GetGameObject();
  std::vector<Ref<GameObject>> cubes;
  for (const auto& cube : object->m_cubes) cubes.emplace_back(&cube->GetGameObject());

  // Created: the model shows, the cube form is hidden, and it stands still.
  EXPECT_TRUE(object->m_3dObject->ActiveSelf());
  EXPECT_FALSE(object->m_voxelObject->ActiveSelf());
  EXPECT_EQ(object->PopPosition(), glm::vec3(10, 5, 3));
  // A whole second without Move must not shift the object.
  Seconds(1.0);
  EXPECT_EQ(X(object), 0.0f);

  object->Move();
  Seconds(1.0);
  EXPECT_NEAR(X(object), -1.0f, 1e-4f) << "1 unit per second toward smaller x";
  EXPECT_FALSE(object->AnimationPlayed());

  // The trigger box's front edge (x - 0.25) meets the converter's back edge (-1.75) at x = -1.5.
  Seconds(0.6);
  EXPECT_TRUE(object->AnimationPlayed());
  auto animator = object->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Convert"));
  EXPECT_FALSE(Converted(object)) << "the cube form waits for the animation's end event";
  Seconds(0.5);
  EXPECT_TRUE(Converted(object));
  EXPECT_EQ(object->GetComponent<Animator>(), nullptr) << "the animator is removed for good";
  for (const auto& cube : object->m_cubes) EXPECT_EQ(cube->Value(), 3) << "the cubes took the object's value";

  // Through the second converter (no animator left to play) to the teleport volume at -5, met at
  // x = -4.5.
  int frames = 0;
  // The frame limit ends the loop if the teleport is never met, and the time check below then
  // fails.
  while (!object->Voxelized() && frames < 500) {
    World().Step();
    ++frames;
  }
  // After 1.0 + 0.6 + 0.5 s of moving the object started this loop near x = -2.1, so at 1 unit per
  // second it needs about 2.4 s, or 120 frames, to reach -4.5.
  EXPECT_NEAR(static_cast<float>(frames) * 0.02f, 4.5f - 2.1f, 0.05f);
  const glm::vec3 popped = object->GetTransform().Position();
  EXPECT_EQ(popped.y, 0.3f) << "the return lane's height, not the teleport point's";
  EXPECT_EQ(popped.z, 3.0f);
  EXPECT_GE(popped.x, 10.0f);
  EXPECT_LE(popped.x, 10.021f) << "at most this frame's move after the jump";
  World().Step();
  // Covering the 14.5 units from -4.5 to 10 within one 0.02 s frame would show up as a speed of
  // about 725.
  EXPECT_LT(glm::length(object->GetComponent<Rigidbody>()->Velocity()), 1.5f) << "a jump, not a sweep";
  Seconds(2.0);
  EXPECT_NEAR(object->GetTransform().Position().x, popped.x + 2.0f, 0.05f) << "back toward larger x";
  EXPECT_EQ(Log::ErrorCount(), 0) << Log::LastError();

  // Off the line 20 s after the teleport, with its cubes: back in its generator's pool, inactive.
  Seconds(17.9);
  EXPECT_TRUE(root->ActiveInHierarchy());
  Seconds(0.2);
  EXPECT_FALSE(root->ActiveInHierarchy());
  // A cube passes whether it was destroyed or is merely inactive.
  for (const auto& cube : cubes) EXPECT_FALSE(cube && cube->ActiveInHierarchy());
  EXPECT_EQ(GameplayEvents::ItsCleaningTime.Count(), 0u) << "its handlers left the hub";
  EXPECT_EQ(GameplayEvents::GameStarted.Count(), 0u);
}

TEST_F(ConveyorObjectTest, TeleportedBeforeTheAnimationEndedItIsStillConvertedOnTheReturnLane) {
  // The object meets the converter at x = -1.5 and the teleport at -1.7, so only 0.2 s separate
  // them, less than the animation takes.
  Volume(ConveyorObject::CONVERSOR_TAG, {-2, 0, 0});
  Volume(ConveyorObject::TELEPORT_TAG, {-2.2f, 0, 0});
  ConveyorObject* object = Spawn({0, 0, 0});
  object->Move();
  Seconds(2.0);
  ASSERT_TRUE(object->AnimationPlayed());
  ASSERT_TRUE(object->Voxelized());
  EXPECT_FALSE(Converted(object));
  Seconds(0.5);
  EXPECT_TRUE(Converted(object));
  EXPECT_GT(X(object), 10.0f);
}

TEST_F(ConveyorObjectTest, GameStartedSetsEveryObjectMovingAndCleaningDestroysThemAll) {
  std::vector<Ref<GameObject>> objects;
  for (int i = 0; i < 3; ++i) objects.emplace_back(&Spawn({static_cast<float>(i) * 3.0f, 0, 0})->GetGameObject());
  // This object is destroyed before the event is sent, so its handlers must be gone: the count
  // below is 3, not 4.
  Ref<ConveyorObject> gone = &*generator->Generate({20, 0, 0});
  DestroyImmediate(&gone->GetGameObject());
  GameplayEvents::SendGameStartedEvent();
  GameplayEvents::SendGameStartedEvent();  // a second time changes nothing
  for (const auto& o : objects) EXPECT_TRUE(o->GetComponent<ConveyorObject>()->IsMoving());
  Seconds(1.0);
  // The third object started at x = 6 and moved 1 unit in the second; a speed doubled by the
  // repeated event would put it at 4.
  EXPECT_NEAR(objects[2]->GetTransform().Position().x, 5.0f, 1e-4f);
  EXPECT_EQ(GameplayEvents::ItsCleaningTime.Count(), 3u);
  GameplayEvents::SendItsCleaningTimeBoysEvent();
  // The objects leave the line only once the frame has run, not inside the event call.
  World().Step();
  for (const auto& o : objects) EXPECT_FALSE(o->ActiveInHierarchy()) << "back in the pool";
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(GameplayEvents::ItsCleaningTime.Count(), 0u);
}

TEST_F(ConveyorObjectTest, AShownCubeFormJoinsThePhysicsAFewCubesAFrameAndAKnockedCubeAtOnce) {
  auto templ = ObjectTemplate({.name = "Big", .cubes = 150});
  // Copied straight from the template rather than through the generator, with the end event called
  // by hand, so no animation has to play first.
  auto object = World().Instantiate<ConveyorObject>(templ->GetGameObject());
  const size_t before = Physics().ColliderCount();
  object->PrintEvent("converted");
  World().Step();  // shown at the end of this frame; the first cubes join at once
  ASSERT_TRUE(object->IsConverted());
  std::vector<size_t> joined{Physics().ColliderCount() - before};
  for (int frame = 0; frame < 3; ++frame) {
    World().Step();
    joined.push_back(Physics().ColliderCount() - before);
  }
  const size_t k = ConveyorObject::CUBES_JOINING_PER_FRAME;
  // The last batch is cut off at the 150 cubes there are. This holds for a batch size k with 2k up
  // to 150 and 3k at least 150, so changing the constant beyond that needs a new cube count here.
  EXPECT_EQ(joined, (std::vector<size_t>{k, 2 * k, 150, 150}));
  // A rocket may knock a cube loose before its turn: it joins then, and flies.
  auto late = World().Instantiate<ConveyorObject>(templ->GetGameObject());
  late->PrintEvent("converted");
  World().Step();
  // The last cube waits longest for its turn, so its body is still disabled after the first frame.
  Cube& last = *late->m_cubes.back();
  ASSERT_FALSE(last.GetComponent<Rigidbody>()->Enabled());
  ASSERT_TRUE(last.KnockLoose());
  World().Step();
  EXPECT_GT(last.GetComponent<Rigidbody>()->Velocity().y, 0.0f);
}

TEST_F(ConveyorObjectTest, GoldenObjectsPayDoubleAndTheBonusMaterialReachesHiddenCubes) {
  ConveyorObject* object = Spawn({0, 0, 0});
  // The bonus is applied while the cube form is still hidden; it is shown only afterwards, to
  // check that inactive cubes were reached.
  object->ChangeToBonus(goldenBonus);
  object->SetAsGold();
  EXPECT_TRUE(object->Golden());
  object->m_voxelObject->SetActive(true);
  for (const auto& cube : object->m_cubes) {
    // Twice the value of 3 that the cubes take from this template.
    EXPECT_EQ(cube->Value(), 6);
    EXPECT_EQ(cube->GetComponent<MeshRenderer>()->GetMaterial(), goldenBonus);
  }
  EXPECT_NE(object->m_3dObject->GetComponent<MeshRenderer>()->GetMaterial(), goldenBonus);
}

}  // namespace
}  // namespace LineTest
