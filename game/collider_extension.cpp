/*
 * Draws random placement points inside a sphere collider or a box.
 */
#include "game/collider_extension.h"

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

glm::vec3 ColliderExtension::RandomPointInSphere(const Engine::SphereCollider& sphere) {
  const Engine::Transform& t = sphere.GetTransform();
  // Only the local x scale sizes the sphere: radius 0.5 with x scale 4 reaches 2 units, whatever y
  // and z are.
  return t.Position() + Engine::Random::InsideUnitSphere() * (sphere.Radius() * t.LocalScale().x);
}

glm::vec3 ColliderExtension::RandomPointInBounds(const Bounds& bounds) {
  return {Engine::Random::Range(bounds.min.x, bounds.max.x), Engine::Random::Range(bounds.min.y, bounds.max.y),
          Engine::Random::Range(bounds.min.z, bounds.max.z)};
}
