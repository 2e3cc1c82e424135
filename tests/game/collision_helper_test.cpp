/*
 * Checks the overlap test between a target and a list of other objects, then the random point
 * helpers on an unevenly scaled sphere and a flat box. The overlap test is driven through its
 * filters one by one: list entries that cannot count, the centre distance limit, and mesh
 * convexity.
 */
#include "game/collision_helper.h"

#include <gtest/gtest.h>

#include "game/collider_extension.h"
#include "line_rig.h"

namespace LineTest {
namespace {

class CollisionHelperTest : public LineFixture {
protected:
  static Ref<GameObject> Box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
    auto box = GameObject::Create(name);
    box->GetTransform().SetPosition(at);
    box->AddComponent<BoxCollider>()->SetSize(size);
    return box;
  }
};

TEST_F(CollisionHelperTest, OnlyNearbyPenetratingCollidersCountAndNonConvexMeshesAreSkippedWithALine) {
  auto target = Box("Target", {0, 0, 0});
  auto far = Box("Far", {0.5f, 0, 0}, glm::vec3(4.0f));  // overlaps, but its centre is 0.5 away
  auto apart = Box("Apart", {1.5f, 0, 0});
  auto bare = GameObject::Create("Bare");
  // None of these may count: a null entry, the target itself, a box whose near face at 1.0 clears
  // the target's face at 0.5, and an object with no collider.
  std::vector<Ref<GameObject>> list = {nullptr, target, apart, bare};
  EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(*target, list, 10.0f));
  list.emplace_back(far);
  EXPECT_TRUE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(*target, list, 10.0f));
  EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(*target, list, 0.5f)) << "not strictly closer";

  auto mesh = GameObject::Create("Rock");
  auto collider = mesh->AddComponent<MeshCollider>();
  collider->SetMesh(PhysicsMesh::Box(glm::vec3(2.0f)));
  // The same mesh in the same place is ignored until it is made convex, and skipping it adds
  // nothing to the error count.
  EXPECT_FALSE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(*target, {mesh}, 10.0f));
  collider->SetConvex(true);
  EXPECT_TRUE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(*target, {mesh}, 10.0f));
  EXPECT_EQ(Log::ErrorCount(), 0);

  // The list is empty here, so the answer comes from the target alone.
  EXPECT_TRUE(CollisionHelper::DoesIntersectWithOtherSpawnedObjects(*bare, {}, 1.0f)) << "no collider of its own";
}

TEST_F(CollisionHelperTest, RandomPointsStayInsideTheirVolumes) {
  auto ball = GameObject::Create("Ball");
  ball->GetTransform().SetPosition({5, 0, 0});
  ball->GetTransform().SetLocalScale({2, 1, 1});
  auto sphere = ball->AddComponent<SphereCollider>();
  sphere->SetRadius(0.5f);
  // Both corners have z = 3, so a point's z must equal 3 exactly.
  const ColliderExtension::Bounds box{{-1, 2, 3}, {1, 4, 3}};
  for (int i = 0; i < 200; ++i) {
    // The largest scale axis sets the limit: 0.5 * 2 = 1.0.
    EXPECT_LE(glm::distance(ColliderExtension::RandomPointInSphere(*sphere), glm::vec3(5, 0, 0)), 1.0f + 1e-5f);
    glm::vec3 p = ColliderExtension::RandomPointInBounds(box);
    EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 2 && p.y <= 4 && p.z == 3) << p.x << " " << p.y << " " << p.z;
  }
}

}  // namespace
}  // namespace LineTest
