/*
 * Draws many random points from the sphere and box helpers and compares their extremes and mean
 * with the volume they are meant to fill. Upper limits catch points that fall outside; lower
 * limits catch points bunched in the middle or a scale that was ignored.
 */
#include "game/collider_extension.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

TEST(ColliderExtensionTest, SpherePointsFillTheRadiusTimesTheObjectsScaleAroundItsPosition) {
  Engine::TestWorld world;
  auto object = Engine::GameObject::Create("Spawn");
  object->GetTransform().SetPosition({3.0f, 1.0f, -2.0f});
  object->GetTransform().SetLocalScale({4.0f, 4.0f, 4.0f});
  auto sphere = object->AddComponent<Engine::SphereCollider>();
  sphere->SetRadius(0.5f);
  float farthest = 0.0f;
  glm::vec3 mean{0.0f};
  constexpr int SAMPLES = 400;
  for (int i = 0; i < SAMPLES; ++i) {
    const glm::vec3 p = ColliderExtension::RandomPointInSphere(*sphere);
    farthest = std::max(farthest, glm::distance(p, glm::vec3(3.0f, 1.0f, -2.0f)));
    mean += p / static_cast<float>(SAMPLES);
  }
  EXPECT_LE(farthest, 2.0f + 1e-4f) << "radius 0.5 times scale 4";
  // An unscaled radius could never get past 0.5, so reaching beyond 1.6 of the possible 2.0 needs
  // the scale of 4.
  EXPECT_GT(farthest, 1.6f) << "the scale is applied, not only the radius";
  EXPECT_NEAR(glm::distance(mean, glm::vec3(3.0f, 1.0f, -2.0f)), 0.0f, 0.25f) << "centred on the object";
}

TEST(ColliderExtensionTest, BoundsPointsStayInsideTheBoxAndReachAcrossIt) {
  Engine::TestWorld world;
  const ColliderExtension::Bounds box{{-1.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 5.0f}};
  // Starts inside out, so the first point replaces both corners.
  glm::vec3 low{100.0f}, high{-100.0f};
  for (int i = 0; i < 400; ++i) {
    const glm::vec3 p = ColliderExtension::RandomPointInBounds(box);
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(low[axis], box.min[axis]);
    EXPECT_LE(high[axis], box.max[axis]);
    // Each side must be reached to within a tenth of its length: x runs from -1 to 1, so some
    // point must lie below -0.8 and another above 0.8.
    EXPECT_LT(low[axis], box.min[axis] + 0.1f * (box.max[axis] - box.min[axis])) << axis;
    EXPECT_GT(high[axis], box.max[axis] - 0.1f * (box.max[axis] - box.min[axis])) << axis;
  }
}

}  // namespace
