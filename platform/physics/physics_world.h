#pragma once
/// The physics world: a world system that mirrors the scene's rigid bodies and colliders into
/// Bullet, steps it at the fixed step and delivers trigger-entered and contact-begun callbacks.
///
///   auto& physics = world.AddSystem<Engine::PhysicsWorld>(settings);
///   Engine::RaycastHit hit;
///   if (physics.Raycast(origin, direction, 100.0f, hit)) { /* hit.collider, hit.point, hit.distance */ }
///
/// Each step: bodies and colliders whose transforms changed are brought to them (kinematic bodies
/// follow, dynamic ones are moved there), pending forces act, Bullet steps once by exactly the fixed
/// step, dynamic bodies write their placement back, then the touches that began are delivered,
/// ordered by the colliders' registration order, to every component of both objects (and of the
/// objects carrying their rigid bodies when those differ).
///
/// Body layout: colliders of one rigid body form one compound; a kinematic Rigidbody below another
/// kinematic Rigidbody is merged into that body's compound while both stay kinematic (it moves with
/// it anyway), so an object with hundreds of riding cubes is one Bullet body, not hundreds.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

class btDiscreteDynamicsWorld;

namespace Engine {

namespace PhysicsDetail {
struct Impl;
}

class PhysicsWorld : public WorldSystem {
public:
  /// Touch tolerance: colliders closer than this (world units) touch, as with a contact offset.
  static constexpr float CONTACT_OFFSET = 0.01f;

  explicit PhysicsWorld(const PhysicsSettings& settings = PhysicsSettings());
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics world of the live world, or null.
  static PhysicsWorld* Current();

  const PhysicsSettings& Settings() const;
  /// Replaces layers, matrix and gravity (taking effect at the next step) and sets the engine's
  /// fixed step and catch-up bound.
  void SetSettings(const PhysicsSettings& settings);

  /// One fixed step of `step` seconds, then its callbacks (called by the frame loop).
  void PhysicsStep(float step) override;

  /// The nearest collider hit by a ray from `origin` along `direction` (need not be unit length)
  /// within `maxDistance`, on a layer of `layerMask`; triggers count unless `hitTriggers` is false.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true) const;

  /// Whether `a` placed at (positionA, rotationA) and `b` at (positionB, rotationB) overlap (each
  /// keeps its centre offset and its object's world scale). On overlap, `direction` (unit) and
  /// `distance` tell how far to move `a` to separate them. Touching without overlap is false.
  bool ComputePenetration(const Collider& a, glm::vec3 positionA, glm::quat rotationA, const Collider& b,
                          glm::vec3 positionB, glm::quat rotationB, glm::vec3* direction = nullptr,
                          float* distance = nullptr) const;

  /// Bullet collision objects in the world now (bodies, compounds, static and trigger objects).
  size_t BulletObjectCount() const;
  /// Colliders and rigid bodies in the world now.
  size_t ColliderCount() const;
  size_t RigidbodyCount() const;

  /// The Bullet world, for tools and benchmarks that compare with raw Bullet.
  btDiscreteDynamicsWorld& Bullet();

private:
  // Called by the components only.
  friend class Collider;
  friend class Rigidbody;
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderShapeChanged(Collider& collider);
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);
  void RigidbodyModeChanged(Rigidbody& body);
  void RigidbodyMassChanged(Rigidbody& body);
  void RigidbodyGravityChanged(Rigidbody& body);
  /// The body's transform was set as a jump: its next placement carries no motion.
  void TeleportRigidbody(Rigidbody& body);
  void AddForce(Rigidbody& body, glm::vec3 force, bool torque, ForceMode mode);
  glm::vec3 Velocity(const Rigidbody& body, bool angular) const;
  void SetVelocity(Rigidbody& body, glm::vec3 velocity, bool angular);
  bool IsSleeping(const Rigidbody& body) const;
  void WakeUp(Rigidbody& body);

  std::unique_ptr<PhysicsDetail::Impl> m_impl;
};

/// Registers the physics component types so asset files can name them.
void RegisterPhysicsComponents();

}  // namespace Engine
