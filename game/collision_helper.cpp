/*
 * Tests a target against listed objects, running the cheap rejections first and the physics
 * penetration query last; the first hit ends the search.
 */
#include "game/collision_helper.h"

#include <glm/geometric.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"

bool CollisionHelper::DoesIntersectWithOtherSpawnedObjects(const Engine::GameObject& target,
                                                           const std::vector<Engine::Ref<Engine::GameObject>>& objectsToCheck,
                                                           float distance) {
  auto own = target.GetComponent<Engine::Collider>();
  // A target that cannot be tested counts as overlapping, and this is decided before a physics
  // world is required.
  if (own == nullptr) return true;
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
  if (physics == nullptr) throw Engine::InvalidOperationError("the overlap test needs a physics world");
  const Engine::Transform& at = target.GetTransform();
  for (const Engine::Ref<Engine::GameObject>& entry : objectsToCheck) {
    const Engine::GameObject* other = entry.Get();
    // Without the identity test, a target in its own list would be tested against itself.
    if (other == nullptr || other == &target) continue;
    const glm::vec3 offset = other->GetTransform().Position() - at.Position();
    // Squared lengths spare a square root. The distance runs between object positions, not
    // surfaces, and an object exactly at the limit is skipped.
    if (glm::dot(offset, offset) >= distance * distance) continue;
    auto collider = other->GetComponent<Engine::Collider>();
    if (collider == nullptr) continue;
    // Overlap with such a mesh goes unreported; the search moves on to the next entry.
    if (const auto* mesh = dynamic_cast<const Engine::MeshCollider*>(collider.Get()); mesh != nullptr && !mesh->Convex()) {
      Engine::Log::Warning("Overlapping will happen. " + other->Name() + " needs a convex mesh collider", other);
      continue;
    }
    if (physics->ComputePenetration(*own, at.Position(), at.Rotation(), *collider, other->GetTransform().Position(),
                                    other->GetTransform().Rotation()))
      return true;
  }
  return false;
}
