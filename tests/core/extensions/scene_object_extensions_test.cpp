/*
 * Checks the component lookup that starts at an object and goes up through its parents: the
 * object's own component wins, then one on an ancestor, and null comes back when there is none.
 */
#include "core/extensions/scene_object_extensions.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace {

struct Marker : Engine::Component {};

TEST(SceneObjectExtensionsTest, OwnComponentFirstThenTheNearestParent) {
  Engine::TestWorld world;
  auto root = Engine::GameObject::Create("Root");
  auto middle = Engine::GameObject::Create("Middle", &root->GetTransform());
  auto leaf = Engine::GameObject::Create("Leaf", &middle->GetTransform());
  auto rootMarker = root->AddComponent<Marker>();
  using PlumekCore::Extensions::SceneObjectExtensions;
  // Middle has no Marker, so the search has to go on past it to Root.
  EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Marker>(*leaf), rootMarker);
  auto own = leaf->AddComponent<Marker>();
  EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Marker>(*leaf), own);
  auto lonely = Engine::GameObject::Create("Lonely");
  EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<Marker>(*lonely), nullptr);
}

}  // namespace
