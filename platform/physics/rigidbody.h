#pragma once
/// A rigid body: makes its object (with the colliders on it and below it) move under physics, or,
/// when kinematic, follow its transform every step, also when a parent moves it.
///
///   auto rb = bullet->AddComponent<Engine::Rigidbody>();
///   rb->AddForce({0.0f, 250.0f, 125.0f});                     // over the next step, mass-dependent
///   rb->AddTorque(Engine::Random::OnUnitSphere());
///   rb->SetUseGravity(false);
///
/// Switches and mass may change at any time. A dynamic body's world placement is written to its
/// transform after every step; writing the transform (or moving a parent) moves the body there.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Engine {

namespace PhysicsDetail {
struct BodyRecord;
struct Impl;
}

/// How AddForce and AddTorque act.
enum class ForceMode {
  FORCE,    ///< Newtons (or newton-metres) acting over the next physics step: Δv = F·dt/m.
  IMPULSE,  ///< Newton-seconds applied at the next step: Δv = J/m.
};

class Rigidbody : public Component {
public:
  ~Rigidbody() override;

  float Mass() const { return m_mass; }
  /// Mass in kilograms; throws ArgumentError unless positive and finite.
  void SetMass(float mass);
  bool IsKinematic() const { return m_isKinematic; }
  /// Kinematic bodies ignore forces and follow their transform. Switching to dynamic starts the
  /// body at rest where its transform stands.
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return m_useGravity; }
  void SetUseGravity(bool useGravity);
  /// Whether a fast body made of one convex shape is swept along its step so it cannot pass
  /// through thin things (the default); off, it is only tested where each step leaves it, which
  /// is cheaper and enough for a body that moves less than its own size in a step.
  bool ContinuousCollisions() const { return m_continuous; }
  void SetContinuousCollisions(bool continuous);

  /// Adds a force (world axes) through the centre of mass; ignored by kinematic bodies.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::FORCE);
  /// Adds a torque (world axes); ignored by kinematic bodies.
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::FORCE);

  /// World linear velocity in units per second (a kinematic body's follows its transform's motion).
  glm::vec3 Velocity() const;
  /// Sets the linear velocity of a dynamic body; ignored when kinematic or outside the world.
  void SetVelocity(glm::vec3 velocity);
  /// World angular velocity in radians per second.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 velocity);
  /// True while a dynamic body rests and the simulation skips it.
  bool IsSleeping() const;
  void WakeUp();
  /// Puts the body's object at `position` (world units) at once, a teleport: the next step finds
  /// the body already there, so it gains no velocity from the jump and throws nothing it touches.
  /// Writing the transform instead is followed as motion (a kinematic body takes the velocity of
  /// the move). A dynamic body keeps its velocity either way.
  void SetPosition(glm::vec3 position);
  /// Turns the body's object to `rotation` at once, a teleport as with SetPosition.
  void SetRotation(glm::quat rotation);
  /// True while the body is part of the physics world.
  bool IsInPhysicsWorld() const { return m_body != nullptr; }

  void OnEnabled() override;
  void OnDisabled() override;

  static void DescribeFields(FieldList<Rigidbody>& f);

  float m_mass = 1.0f;
  bool m_isKinematic = false;
  bool m_useGravity = true;
  bool m_continuous = true;

private:
  friend class PhysicsWorld;
  friend struct PhysicsDetail::Impl;
  PhysicsDetail::BodyRecord* m_body = nullptr;
};

}  // namespace Engine
