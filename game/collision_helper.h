#pragma once
/// A placement check for spawned objects: whether a target overlaps any of a list of objects.

#include <vector>

#include "platform/scene/object.h"

namespace Engine {
class GameObject;
}

class CollisionHelper {
public:
  /// True when `target` has no collider, or when the collider of an object of the list (closer
  /// than `distance` to it, missing entries and the target itself skipped) penetrates the
  /// target's collider at their current poses. A non-convex mesh collider of the list is skipped
  /// with the log line "Overlapping will happen. NAME needs a convex mesh collider".
  static bool DoesIntersectWithOtherSpawnedObjects(const Engine::GameObject& target,
                                                   const std::vector<Engine::Ref<Engine::GameObject>>& objectsToCheck,
                                                   float distance);
};
