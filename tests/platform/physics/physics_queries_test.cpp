/*
 * Asks the physics world direct questions, penetration between two colliders and ray casts, and
 * checks the answers against geometry worked out by hand. Most boxes are unit cubes, so a face
 * lies 0.5 from its centre. Apart from the mesh test, the queries run without stepping the world
 * first, so objects and layer changes made a line earlier must already count.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

class QueriesTest : public Fixture {};

TEST_F(QueriesTest, PenetrationBetweenPosedColliders) {
  auto a = Box("A", {100, 0, 0});  // where the objects stand does not matter
  auto b = Box("B", {-100, 0, 0});
  auto ball = Sphere("Ball", {0, 50, 0}, 0.5f);
  const Collider& boxA = *a->GetComponent<Collider>();
  const Collider& boxB = *b->GetComponent<Collider>();
  const Collider& sphere = *ball->GetComponent<Collider>();
  const glm::quat none(1, 0, 0, 0);
  struct Case {
    const char* name;
    const Collider* other;
    glm::vec3 positionA;
    glm::quat rotationA;
    // The expected distance and its tolerance are compared just for cases that overlap.
    bool overlap;
    float distance;
    float tolerance = 2e-3f;
  };
  // The other collider is posed at the origin and A at positive x. Two unit boxes 0.9 apart
  // overlap by 0.5 + 0.5 - 0.9 = 0.1. The box turned by 45 degrees reaches half its diagonal,
  // about 0.707, towards the other, so at 1.1 the depth is 0.707 + 0.5 - 1.1, about 0.107.
  const Case cases[] = {
      {"boxes overlapping by 0.1", &boxB, {0.9f, 0, 0}, none, true, 0.1f},
      {"boxes exactly apart", &boxB, {1.0f, 0, 0}, none, false, 0},
      {"boxes 0.01 apart", &boxB, {1.01f, 0, 0}, none, false, 0},  // Bullet reports such near points
      {"boxes far apart", &boxB, {5, 0, 0}, none, false, 0},
      {"turned box reaching in", &boxB, {1.1f, 0, 0}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)), true,
       0.5f * std::sqrt(2.0f) - 0.6f, 0.02f},  // Bullet's box-box depth for an edge is approximate
      {"box and sphere", &sphere, {0.9f, 0, 0}, none, true, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 direction(0.0f);
    // Starts at a value no overlap can have, so a failure message shows whether the query wrote a
    // distance.
    float distance = -1.0f;
    bool overlap = physics.ComputePenetration(boxA, c.positionA, c.rotationA, *c.other, {0, 0, 0}, none, &direction,
                                              &distance);
    EXPECT_EQ(overlap, c.overlap) << "distance " << distance;
    // Both must be true: after a wrong answer the outputs mean nothing, and comparing them would
    // just add noise.
    if (overlap && c.overlap) {
      EXPECT_NEAR(distance, c.distance, c.tolerance);
      EXPECT_NEAR(direction.x, 1.0f, 1e-3f) << "A moves toward +x to separate";
    }
  }
}

TEST_F(QueriesTest, PenetrationUsesCentreAndWorldScale) {
  auto a = Box("A", {0, 0, 0});
  a->GetTransform().SetLocalScale(glm::vec3(2.0f));
  a->GetComponent<BoxCollider>()->SetCenter({0.5f, 0, 0});  // spans x 0..2 at scale 2, placed at the origin
  auto b = Box("B", {0, 0, 0});
  const glm::quat none(1, 0, 0, 0);
  // B spans x 1.9 to 2.9 here and 2.1 to 3.1 in the next call, on either side of A's face at 2.
  // Leaving out A's scale or its centre would put that face at 1, and this call would miss.
  EXPECT_TRUE(physics.ComputePenetration(*a->GetComponent<Collider>(), {0, 0, 0}, none, *b->GetComponent<Collider>(),
                                         {2.4f, 0, 0}, none));
  EXPECT_FALSE(physics.ComputePenetration(*a->GetComponent<Collider>(), {0, 0, 0}, none,
                                          *b->GetComponent<Collider>(), {2.6f, 0, 0}, none));
}

TEST_F(QueriesTest, RaySkipsIgnoreRaycastLayerAndOptionallyTriggers) {
  auto near = Box("Near", {0, 0, 5});
  near->SetLayer(PhysicsSettings::IGNORE_RAYCAST_LAYER);
  auto zone = Box("Zone", {0, 0, 10});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box("Far", {0, 0, 15});
  RaycastHit hit;
  // The direction has length 2, yet the distance must come out in world units: the zone's near
  // face is at 10 - 0.5 = 9.5. The default mask passes over the nearer box but not over the
  // trigger.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Zone");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The last argument turns triggers off, so the ray goes on through the zone to the solid box.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, DEFAULT_RAYCAST_LAYERS, false));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Far");
  // With every layer bit set, even the ignore-raycast layer is hit.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, 0xFFFFFFFFu));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
  // The nearest face is at z 4.5, just past the ray's length of 4.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, hit, 0xFFFFFFFFu)) << "beyond reach";
  // None of the boxes is on this layer, so the mask filters them all out.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, LayerMask::GetMask({"Water"})));
}

TEST_F(QueriesTest, RayNamesTheChildColliderAndItsLayerInsideACompound) {
  auto carrier = GameObject::Create("Carrier");
  Body(carrier, true);
  auto front = Box("Front", {0, 0, 5}, glm::vec3(1.0f), &carrier->GetTransform());
  Box("Back", {0, 0, 8}, glm::vec3(1.0f), &carrier->GetTransform());
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Front");
  // The collider is the child that was hit, while the body is the parent's, since the child has
  // none.
  EXPECT_EQ(hit.rigidbody, carrier->GetComponent<Rigidbody>());
  // Both boxes belong to one body, so the layer has to be looked at per child: hiding the front
  // one must not hide the back one.
  front->SetLayer(PhysicsSettings::IGNORE_RAYCAST_LAYER);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Back");
}

}  // namespace
}  // namespace PhysicsTest

namespace PhysicsTest {
namespace {

TEST_F(QueriesTest, MeshCollidersTakeAnyMeshTheRendererLoads) {
  auto loaded = AssetTraits<const PhysicsMesh>::Load("Builtin/Sphere");
  ASSERT_TRUE(loaded) << loaded.Error();
  std::shared_ptr<const PhysicsMesh> sphere = *loaded;
  // Compares the pointers, so the second load must return the very same mesh and not an equal
  // copy.
  EXPECT_EQ(AssetTraits<const PhysicsMesh>::Load("Builtin/Sphere").Value(), sphere) << "shared per path";
  auto none = AssetTraits<const PhysicsMesh>::Load("Models/none.obj");
  EXPECT_FALSE(none);
  // The error has to name the file, otherwise a wrong path in an asset is hard to trace.
  EXPECT_NE(none.Error().find("none.obj"), std::string::npos) << none.Error();

  auto ball = GameObject::Create("Ball");
  ball->GetTransform().SetLocalScale(glm::vec3(2.0f));
  ball->AddComponent<MeshCollider>()->SetMesh(sphere);
  world.Step(1);
  RaycastHit hit;
  // The ray starts at z -10 and meets the surface at -1, hence 9. Ignoring the object's scale
  // would give 9.5.
  ASSERT_TRUE(physics.Raycast({0, 0, -10}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(&hit.collider->GetGameObject(), ball);
  EXPECT_NEAR(hit.distance, 9.0f, 0.05f) << "a unit-diameter sphere scaled by 2 has radius 1";
}

}  // namespace
}  // namespace PhysicsTest
