/*
 * The tests build small scenes with the fixture's helpers, advance them by fixed steps and compare
 * velocities, positions, ray hits and the number of Bullet objects. That number shows how
 * colliders are grouped: a kinematic carrier and what rides on it count as one compound, a loose
 * body or a static collider as one object of its own. Where a count is read right after a call,
 * the change must be immediate; where a step comes first, as after most writes to a transform or
 * parent, the change may wait for that step. Loops that reuse a scene destroy their objects before
 * the next round.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

class RigidbodyTest : public Fixture {};

// Compares axis by axis, so a failure names the axis and the tolerance bounds each component, not
// the distance between the vectors. The checks are not fatal, and the calling test goes on after a
// mismatch.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A force is expected to give push * step / mass and an impulse push / mass, whatever the step.
// For the case with step 0.01 and mass 2 that is 250 * 0.01 / 2 = 1.25 along y and 0.625 along z.
TEST_F(RigidbodyTest, ForceOverOneStepAndImpulseGiveTheirVelocityChangeAtAnyFixedStep) {
  struct Case {
    float step;
    float mass;
    ForceMode mode;
    glm::vec3 expected;
  };
  const glm::vec3 push(0.0f, 250.0f, 125.0f);
  // Steps other than Bullet's own 1/60 would expose a sub-stepping that drops or scales forces.
  const Case cases[] = {
      {1.0f / 50.0f, 1.0f, ForceMode::FORCE, push * (1.0f / 50.0f)},
      {1.0f / 60.0f, 1.0f, ForceMode::FORCE, push * (1.0f / 60.0f)},
      {1.0f / 30.0f, 1.0f, ForceMode::FORCE, push * (1.0f / 30.0f)},
      {0.01f, 2.0f, ForceMode::FORCE, push * 0.01f / 2.0f},
      {1.0f / 50.0f, 1.0f, ForceMode::IMPULSE, push},
      {1.0f / 50.0f, 4.0f, ForceMode::IMPULSE, push / 4.0f},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    ++n;
    auto ball = Sphere("Ball" + std::to_string(n), {10.0f * static_cast<float>(n), 0.0f, 0.0f});
    // Gravity is off, so the push is the only source of velocity and the expected values need no
    // correction for falling.
    auto rb = Body(ball, false, false, c.mass);
    rb->AddForce(push, c.mode);
    EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f)) << "acts at the next step, not at once";
    physics.PhysicsStep(c.step);
    ExpectNear(rb->Velocity(), c.expected);
    physics.PhysicsStep(c.step);
    ExpectNear(rb->Velocity(), c.expected);  // applied once: the next step adds nothing
    DestroyImmediate(ball);
  }
}

TEST_F(RigidbodyTest, TorqueTurnsTheBody) {
  auto cube = Box("Cube", {0, 0, 0});
  auto rb = Body(cube, false, false);
  // The resulting spin depends on the cube's inertia, so the checks ask only for a clear turn
  // about y and none about x.
  rb->AddTorque({0.0f, 1.0f, 0.0f}, ForceMode::IMPULSE);
  Steps(1);
  EXPECT_GT(rb->AngularVelocity().y, 0.1f);
  EXPECT_NEAR(rb->AngularVelocity().x, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, GravityOffFliesStraightGravityOnFalls) {
  auto flyer = Sphere("Flyer", {0, 10, 0}, 0.1f);
  auto straight = Body(flyer, false, false);
  straight->SetVelocity({5.0f, 0.0f, 0.0f});
  auto faller = Sphere("Faller", {0, 10, 10}, 0.1f);
  auto falling = Body(faller);
  Steps(50);  // one second
  ExpectNear(flyer->GetTransform().Position(), {5.0f, 10.0f, 0.0f}, 1e-3f);
  ExpectNear(straight->Velocity(), {5.0f, 0.0f, 0.0f});
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-2f);
  // Exact free fall for one second covers 4.905 units. Summed step by step, with the velocity
  // updated before the position, it is 9.81 * 0.02 * 0.02 * 1275 = 5.003. The bound of 5.5 accepts
  // both results and still rejects a body that hardly moves.
  EXPECT_LT(faller->GetTransform().Position().y, 5.5f);

  straight->SetUseGravity(true);
  Steps(1);
  EXPECT_LT(straight->Velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, GravityOffSurvivesEveryReAddOfTheBody) {
  // Bullet resets a body's own gravity whenever it is added to the world again.
  auto ball = Sphere("Ball", {0, 5, 0});
  auto rb = Body(ball, false, false);
  ball->SetLayer(4);  // taken at the next step by re-adding the body
  Steps(2);
  // Switching to kinematic and back in one go is another path on which the gravity setting could
  // be lost, besides the layer change above and the shape change below.
  rb->SetKinematic(true);
  rb->SetKinematic(false);
  ball->AddComponent<SphereCollider>()->SetCenter({0.0f, 0.5f, 0.0f});  // single shape → compound
  Steps(20);
  // If gravity had come back with the last re-add, twenty steps would have left the ball falling
  // at about 3.9 units per second.
  EXPECT_NEAR(rb->Velocity().y, 0.0f, 1e-5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicSwitchAtRunTime) {
  auto cube = Box("Cube", {0, 5, 0});
  auto rb = Body(cube, true);
  Steps(10);
  EXPECT_EQ(cube->GetTransform().Position(), glm::vec3(0, 5, 0)) << "kinematic bodies ignore gravity";
  // This force must be dropped, not stored: the cube is turned dynamic a few lines below and has
  // to start at rest and then fall, which a push of 1000 upward kept until then would prevent.
  rb->AddForce({0, 1000, 0});
  Steps(1);
  EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f)) << "and forces";

  rb->SetKinematic(false);
  EXPECT_EQ(rb->Velocity(), glm::vec3(0.0f)) << "a body turned dynamic starts at rest";
  Steps(10);
  // Holds the height the cube has reached, not the distance it fell. Ten steps of falling take it
  // from 5 to about 4.78, and the kinematic cube must then stay at exactly this height.
  float fallen = cube->GetTransform().Position().y;
  EXPECT_LT(fallen, 4.9f);

  rb->SetKinematic(true);
  Steps(10);
  EXPECT_FLOAT_EQ(cube->GetTransform().Position().y, fallen);
  cube->GetTransform().SetPosition({3, 3, 3});  // kinematic again: it follows its transform
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({3, 10, 3}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Cube");
  // The unit cube is centred at y = 3, so its top face is at 3.5. Hitting it there shows that the
  // collision shape moved and not just the transform.
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyTurnedDynamicJoinsTheWorldOnceWithOrWithoutAColliderAndFalls) {
  for (bool withCollider : {true, false}) {
    SCOPED_TRACE(withCollider ? "with a collider" : "a point mass");
    auto object = withCollider ? Box("Body", {0, 5, 0}) : GameObject::Create("Body");
    if (!withCollider) object->GetTransform().SetPosition({0, 5, 0});
    auto rb = Body(object, true);
    Steps(1);
    rb->SetKinematic(false);
    // Read before any step, so the switch itself has to leave the body in the world exactly once,
    // also when it has no collider to bring it there.
    EXPECT_EQ(physics.BulletObjectCount(), 1u);
    Steps(10);
    EXPECT_LT(object->GetTransform().Position().y, 4.9f);
    DestroyImmediate(object);
  }
}

TEST_F(RigidbodyTest, WritingTheTransformMovesADynamicBodyAndStepsWriteItBack) {
  auto ball = Sphere("Ball", {0, 0, 0});
  auto rb = Body(ball, false, false);
  rb->SetVelocity({1, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball->GetTransform().Position().x, STEP, 1e-5f);
  // The written position has to win over the one Bullet holds. If the body ignored it, the next
  // step would write back about 0.04 instead of 10.02.
  ball->GetTransform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball->GetTransform().Position().x, 10.0f + STEP, 1e-5f);
  EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f) << "a move keeps the velocity";
}

TEST_F(RigidbodyTest, KinematicCubesRidingAParentAreOneBulletBodyAndFollowIt) {
  auto carrier = GameObject::Create("Carrier");
  Body(carrier, true);
  carrier->AddComponent<Mover>()->velocity = {-1.0f, 0.0f, 0.0f};
  for (int i = 0; i < 20; ++i) {
    auto cube = Box("Cube" + std::to_string(i), {0.25f * static_cast<float>(i), 1, 0}, glm::vec3(0.2f),
                           &carrier->GetTransform());
    // The even cubes get a body of their own and the odd ones do not, yet the count below must be
    // 1 for the whole group.
    if (i % 2 == 0) Body(cube, true);  // with or without an own kinematic body: the same layout
  }
  EXPECT_EQ(physics.BulletObjectCount(), 1u);
  Steps(50);  // the carrier moved 1 unit toward -x
  RaycastHit hit;
  // Cube4 started at x = 1 and now stands at 0. The cubes are 0.2 wide and 0.25 apart, so a ray
  // through the centre of one cannot touch its neighbours.
  ASSERT_TRUE(physics.Raycast({0.25f * 4 - 1.0f, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Cube4");
  // Cube8 has moved from x = 2 to x = 1 in the meantime, so a hit here is legitimate. The check
  // fails only when the ray still finds Cube4 at its old place.
  EXPECT_FALSE(physics.Raycast({0.25f * 4, 5, 0.0f}, {0, -1, 0}, 10.0f, hit) &&
               hit.collider->GetGameObject().Name() == "Cube4")
      << "nothing is left where the cube stood";
}

TEST_F(RigidbodyTest, KnockedLooseCubeLeavesTheCompoundEitherWay) {
  struct Case {
    const char* name;
    bool ownKinematicBody;  // the cube carries a kinematic body that is switched off
  };
  for (Case c : {Case{"switched off", true}, Case{"body added and detached", false}}) {
    SCOPED_TRACE(c.name);
    auto carrier = GameObject::Create("Carrier");
    carrier->GetTransform().SetPosition({0, 2, 0});
    Body(carrier, true);
    auto cube = Box("Cube", {1, 2, 0}, glm::vec3(0.2f), &carrier->GetTransform());
    Box("Other", {2, 2, 0}, glm::vec3(0.2f), &carrier->GetTransform());
    // Stays null in the second case until the cube gets its body below, which is then dynamic from
    // the start.
    Ref<Rigidbody> rb = c.ownKinematicBody ? Body(cube, true) : nullptr;
    EXPECT_EQ(physics.BulletObjectCount(), 1u);
    Steps(1);

    if (c.ownKinematicBody) {
      rb->SetKinematic(false);
    } else {
      rb = Body(cube);
      // The new body is still under the carrier when the cube is detached, so its world position
      // must survive the change of parent.
      cube->GetTransform().SetParent(nullptr);
    }
    EXPECT_EQ(physics.BulletObjectCount(), 2u) << "own body at once";
    EXPECT_EQ(cube->GetTransform().Position(), glm::vec3(1, 2, 0)) << "world placement kept";
    rb->AddForce({0, 250, 125});
    Steps(1);
    // Only z is compared because gravity does not act along it: 125 * 0.02 = 2.5. At that speed
    // the 26 steps in all carry the cube about 1.3 units, past the bound of 1 below.
    EXPECT_NEAR(rb->Velocity().z, 125.0f * STEP, 1e-3f);
    Steps(25);
    EXPECT_GT(cube->GetTransform().Position().z, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({2, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Other") << "the rest of the compound stays";
    DestroyImmediate(carrier);
    DestroyImmediate(cube);
  }
}

TEST_F(RigidbodyTest, AFormKnockedLooseInOneFrameLeavesItsCarrierTheBoundsOfWhatStays) {
  // A carrier holding a row of twenty cubes, nineteen knocked loose in one frame as a rocket does.
  auto carrier = GameObject::Create("Carrier");
  Body(carrier, true);
  std::vector<Ref<Rigidbody>> cubes;
  for (int i = 0; i < 20; ++i) {
    auto cube = Box("Cube" + std::to_string(i), {1.0f + static_cast<float>(i), 2, 0}, glm::vec3(0.2f),
                    &carrier->GetTransform());
    cubes.push_back(Body(cube, true));
  }
  Steps(1);
  ASSERT_EQ(physics.BulletObjectCount(), 1u);
  // Starts at 1, so Cube0 is the one that stays with the carrier.
  for (size_t i = 1; i < cubes.size(); ++i) cubes[i]->SetKinematic(false);
  Steps(1);

  const btCollisionObject* kept = nullptr;
  for (int i = 0; i < physics.Bullet().getNumCollisionObjects(); ++i) {
    const btCollisionObject* object = physics.Bullet().getCollisionObjectArray()[i];
    // The nineteen loose cubes are dynamic by now, which leaves the carrier's compound as the only
    // kinematic object to find.
    if (object->isKinematicObject()) kept = object;
  }
  ASSERT_NE(kept, nullptr);
  // These are the bounds Bullet's broadphase holds for the object, not bounds computed afresh from
  // its shape, so outdated ones would show. Cube0 spans 0.9 to 1.1 along x; with the row still
  // counted the upper bound would be near 20.1.
  const btVector3 lo = kept->getBroadphaseHandle()->m_aabbMin;
  const btVector3 hi = kept->getBroadphaseHandle()->m_aabbMax;
  EXPECT_NEAR(lo.x(), 0.9f, 0.1f);
  EXPECT_NEAR(hi.x(), 1.1f, 0.1f) << "the carrier's bounds hold only the cube that stays";
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({1, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Cube0");
}

TEST_F(RigidbodyTest, DestroyedOrDeactivatedObjectsLeaveThePhysicsWorldAtOnce) {
  auto a = Box("A", {0, 0, 0});
  Body(a);
  auto b = Box("B", {5, 0, 0});
  auto child = Box("Child", {5, 2, 0}, glm::vec3(1.0f), &b->GetTransform());
  (void)child;
  // B and its child have no rigidbody, so each is a static object of its own. With A's body that
  // makes three.
  EXPECT_EQ(physics.BulletObjectCount(), 3u);
  EXPECT_EQ(physics.ColliderCount(), 3u);
  b->SetActive(false);
  EXPECT_EQ(physics.BulletObjectCount(), 1u);
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({5, 10, 0}, {0, -1, 0}, 20.0f, hit));
  b->SetActive(true);
  EXPECT_EQ(physics.BulletObjectCount(), 3u);
  DestroyImmediate(a);
  EXPECT_EQ(physics.BulletObjectCount(), 2u);
  EXPECT_EQ(physics.RigidbodyCount(), 0u);
  // The deferred Destroy is checked only after a step, while the DestroyImmediate above has to
  // show its effect at once.
  Destroy(b);
  Steps(1);
  EXPECT_EQ(physics.BulletObjectCount(), 0u);
  EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(RigidbodyTest, RemovingABodyMakesItsCollidersStaticOrPartOfTheBodyAbove) {
  auto root = Box("Root", {0, 0, 0});
  Body(root, true);
  auto mid = Box("Mid", {0, 2, 0}, glm::vec3(1.0f), &root->GetTransform());
  auto midBody = Body(mid);
  Box("Leaf", {0, 4, 0}, glm::vec3(1.0f), &mid->GetTransform());
  EXPECT_EQ(physics.BulletObjectCount(), 2u);  // the root, and mid with its leaf
  // Only the component goes; the objects and colliders stay and look for the nearest body above
  // them, which is the root's. As that one is kinematic, mid must no longer fall in the steps that
  // follow.
  DestroyImmediate(midBody);
  EXPECT_EQ(physics.BulletObjectCount(), 1u) << "mid and leaf join the root's compound";
  Steps(20);
  EXPECT_EQ(mid->GetTransform().Position(), glm::vec3(0, 2, 0));
  DestroyImmediate(root->GetComponent<Rigidbody>());
  EXPECT_EQ(physics.BulletObjectCount(), 3u) << "static colliders stand alone";
}

}  // namespace
}  // namespace PhysicsTest

namespace PhysicsTest {
namespace {

class LayoutTest : public Fixture {};

TEST_F(LayoutTest, KinematicBodyJoinsTheCarrierItIsPutUnderAndLeavesWhenTakenOut) {
  auto carrier = Box("Carrier", {0, 0, 0});
  Body(carrier, true);
  auto rider = Box("Rider", {0, 3, 0});
  Body(rider, true);
  EXPECT_EQ(physics.BulletObjectCount(), 2u);
  rider->GetTransform().SetParent(&carrier->GetTransform());
  Steps(1);
  EXPECT_EQ(physics.BulletObjectCount(), 1u);
  // The rider keeps its offset of 3 above the carrier, so the ray from above meets it first. This
  // shows that the compound carries the rider's shape along.
  carrier->GetTransform().SetPosition({5, 0, 0});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({5, 10, 0}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Rider");
  EXPECT_EQ(hit.rigidbody, rider->GetComponent<Rigidbody>()) << "hits name the rider's own body";
  rider->GetTransform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(physics.BulletObjectCount(), 2u);
  // With the rider taken out, moving the carrier back to 0 must leave the rider at x = 5.
  carrier->GetTransform().SetPosition({0, 0, 0});
  Steps(1);
  ASSERT_TRUE(physics.Raycast({5, 10, 0}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Rider") << "stays where it was taken out";
}

TEST_F(LayoutTest, StaticCollidersFollowTheirTransformAndScale) {
  auto wall = Box("Wall", {0, 0, 0});
  wall->GetTransform().SetPosition({0, 0, 10});
  wall->GetTransform().SetLocalScale({1, 1, 4});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  // Scaled by 4 and centred at z = 10, the wall reaches from 8 to 12. Without the scale the ray
  // would hit at 9.5.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
}  // namespace PhysicsTest

namespace PhysicsTest {
namespace {

class RemovalTest : public Fixture {
protected:
  // A kinematic carrier at `x` with `cubes` riding cubes, each with its own kinematic body.
  Ref<GameObject> Carrier(const std::string& name, float x, int cubes) {
    auto carrier = Box(name, {x, 0, 0}, glm::vec3(0.2f));
    Body(carrier, true);
    for (int i = 0; i < cubes; ++i)
      Body(Box(name + " cube", {x, 1.0f + 0.3f * static_cast<float>(i), 0}, glm::vec3(0.2f), &carrier->GetTransform()),
           true);
    return carrier;
  }
  // Names the first collider met from above at `x`, or gives an empty string when nothing is
  // there. The ray covers y from 20 down to -20. A stack of 300 cubes is taller than that, but its
  // cubes share one name, so the answer is the same whichever is hit.
  std::string HitAbove(float x) {
    RaycastHit hit;
    return physics.Raycast({x, 20, 0}, {0, -1, 0}, 40.0f, hit) ? hit.collider->GetGameObject().Name() : "";
  }
};

TEST_F(RemovalTest, ADestroyedOrDeactivatedTreeLeavesInOnePassAndTheRestStays) {
  auto keep = Carrier("Keep", -5, 10);
  auto doomed = Carrier("Doomed", 5, 300);
  EXPECT_EQ(physics.BulletObjectCount(), 2u);
  // Each carrier has a body as well as its cubes: 10 + 1 and 300 + 1 make 312. Once Doomed is
  // gone, 11 remain.
  EXPECT_EQ(physics.RigidbodyCount(), 312u);
  doomed->SetActive(false);
  EXPECT_EQ(physics.BulletObjectCount(), 1u) << "no Bullet object is made for a cube on its way out";
  EXPECT_EQ(physics.RigidbodyCount(), 11u);
  doomed->SetActive(true);
  EXPECT_EQ(physics.BulletObjectCount(), 2u) << "back as one compound";
  EXPECT_EQ(HitAbove(5), "Doomed cube");
  DestroyImmediate(doomed);
  EXPECT_EQ(physics.RigidbodyCount(), 11u);
  EXPECT_EQ(physics.ColliderCount(), 11u);
  EXPECT_EQ(physics.BulletObjectCount(), 1u);
  Steps(2);
  EXPECT_EQ(HitAbove(5), "");
  EXPECT_EQ(HitAbove(-5), "Keep cube");
  keep->GetTransform().SetPosition({-8, 0, 0});
  Steps(1);
  EXPECT_EQ(HitAbove(-8), "Keep cube") << "the survivor still carries its cubes";
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(RemovalTest, ARiderMovedToAnotherCarrierStaysThereWhenItsFirstCarrierGoes) {
  auto first = Carrier("First", 0, 0);
  auto second = Carrier("Second", 10, 0);
  auto rider = Box("Rider", {0, 2, 0}, glm::vec3(0.2f), &first->GetTransform());
  Body(rider, true);
  EXPECT_EQ(physics.BulletObjectCount(), 2u) << "the rider is in the first carrier's compound";
  rider->GetTransform().SetParent(&second->GetTransform());
  rider->GetTransform().SetPosition({10, 2, 0});
  Steps(1);
  EXPECT_EQ(physics.BulletObjectCount(), 2u) << "and now in the second's";
  // Taking away the body before its object tests both removals in turn. Neither may take along the
  // rider, which once belonged to this compound.
  DestroyImmediate(first->GetComponent<Rigidbody>());
  DestroyImmediate(first);
  EXPECT_EQ(physics.BulletObjectCount(), 1u);
  second->GetTransform().SetPosition({20, 0, 0});
  Steps(1);
  EXPECT_EQ(HitAbove(20), "Rider");
  DestroyImmediate(rider);  // a rider leaving before its carrier
  DestroyImmediate(second);
  EXPECT_EQ(physics.BulletObjectCount(), 0u);
  EXPECT_EQ(physics.RigidbodyCount(), 0u);
}

TEST_F(RemovalTest, SetPositionTeleportsAKinematicBodyWithoutThrowingWhatItLandsAgainst) {
  // A kinematic block jumps two units along x to land just against a floating crate. Written to
  // the transform the jump is motion, about 100 units/s over one step, and the crate is thrown at
  // that speed; as a teleport the block arrives at rest and only nudges the crate out of the overlap.
  for (bool teleport : {false, true}) {
    SCOPED_TRACE(teleport ? "Rigidbody::SetPosition" : "Transform::SetPosition");
    auto block = Box("Block", {0, 0, 0});
    auto blockBody = Body(block, true);
    auto crate = Box("Crate", {3, 0, 0});
    auto crateBody = Body(crate, false, false);
    Steps(1);
    // The landing overlaps the crate by 0.05: the block's face reaches 2.55 and the crate begins
    // at 2.5. Contact is therefore certain in both rounds, and only the block's velocity makes the
    // difference.
    const glm::vec3 landing{2.05f, 0, 0};
    if (teleport) blockBody->SetPosition(landing);
    else block->GetTransform().SetPosition(landing);
    Steps(1);
    if (teleport) {
      EXPECT_LT(glm::length(blockBody->Velocity()), 1e-3f);
      EXPECT_LT(crateBody->Velocity().x, 3.0f) << "the crate is not thrown";
    } else {
      // The speed is the jump divided by one step: 2.05 / 0.02 = 102.5 units per second.
      EXPECT_NEAR(blockBody->Velocity().x, 2.05f / STEP, 0.5f);
      EXPECT_GT(crateBody->Velocity().x, 20.0f) << "a written transform is a move";
    }
    Steps(5);
    EXPECT_EQ(HitAbove(2.05f), "Block") << "the block stands where it was put";
    EXPECT_EQ(block->GetTransform().Position(), landing);
    DestroyImmediate(block);
    DestroyImmediate(crate);
  }
}

}  // namespace
}  // namespace PhysicsTest
