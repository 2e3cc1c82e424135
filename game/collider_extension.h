#pragma once
/// Random points in placement volumes.

#include <glm/vec3.hpp>

namespace Engine {
class SphereCollider;
}

class ColliderExtension {
public:
  /// An axis-aligned box by its corners.
  struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
  };

  /// The collider's world position plus a uniform point of the unit sphere scaled by the radius
  /// times the transform's local x scale.
  static glm::vec3 RandomPointInSphere(const Engine::SphereCollider& sphere);
  /// A point whose x, y and z are each uniform between the box's minimum and maximum.
  static glm::vec3 RandomPointInBounds(const Bounds& bounds);
};
