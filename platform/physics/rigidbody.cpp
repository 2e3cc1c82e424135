/*
 * The component side of a rigid body: it stores mass and switches, and tells the physics world
 * when they change. The fields hold the values even while the body is outside physics, and m_body
 * tells whether there is anything to notify. Enabling registers the body and disabling removes it.
 * Forces and velocities are not stored here, so outside the world setting them does nothing and
 * reading them gives zero.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"

namespace Engine {

Rigidbody::~Rigidbody() = default;

void Rigidbody::DescribeFields(FieldList<Rigidbody>& f) {
  f.Field("m_mass", &Rigidbody::m_mass);
  f.Field("m_isKinematic", &Rigidbody::m_isKinematic);
  f.Field("m_useGravity", &Rigidbody::m_useGravity);
  f.Field("m_continuous", &Rigidbody::m_continuous);
}

// The fields are public and can be filled without SetMass, so the mass is checked again here. A
// mass of -2, NaN or infinity is logged and replaced by 1 instead of throwing.
void Rigidbody::OnEnabled() {
  if (!(m_mass > 0.0f) || !std::isfinite(m_mass)) {
    Log::Error("rigid body mass " + std::to_string(m_mass) + " is not positive; 1 is used", this);
    m_mass = 1.0f;
  }
  if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->AddRigidbody(*this);
}

void Rigidbody::OnDisabled() {
  if (m_body == nullptr) return;
  if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->RemoveRigidbody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as !(mass > 0) because every comparison with NaN is false, so NaN is refused too.
  if (!(mass > 0.0f) || !std::isfinite(mass))
    throw ArgumentError("rigid body mass must be positive, got " + std::to_string(mass));
  m_mass = mass;
  if (m_body != nullptr) PhysicsWorld::Current()->RigidbodyMassChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == m_isKinematic) return;
  m_isKinematic = kinematic;
  if (m_body != nullptr) PhysicsWorld::Current()->RigidbodyModeChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity == m_useGravity) return;
  m_useGravity = useGravity;
  if (m_body != nullptr) PhysicsWorld::Current()->RigidbodyGravityChanged(*this);
}

void Rigidbody::SetContinuousCollisions(bool continuous) {
  if (continuous == m_continuous) return;
  m_continuous = continuous;
  // Shares the mass notice, which runs ApplyMass and wakes the body.
  if (m_body != nullptr) PhysicsWorld::Current()->RigidbodyMassChanged(*this);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (m_body != nullptr) PhysicsWorld::Current()->AddForce(*this, force, false, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (m_body != nullptr) PhysicsWorld::Current()->AddForce(*this, torque, true, mode);
}

glm::vec3 Rigidbody::Velocity() const {
  return m_body != nullptr ? PhysicsWorld::Current()->Velocity(*this, false) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  if (m_body != nullptr) PhysicsWorld::Current()->SetVelocity(*this, velocity, false);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return m_body != nullptr ? PhysicsWorld::Current()->Velocity(*this, true) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
  if (m_body != nullptr) PhysicsWorld::Current()->SetVelocity(*this, velocity, true);
}

void Rigidbody::SetPosition(glm::vec3 position) {
  GetTransform().SetPosition(position);
  // Marks the move just written as a jump; without the mark, Sync would place a kinematic body as
  // if it had travelled there.
  if (m_body != nullptr) PhysicsWorld::Current()->TeleportRigidbody(*this);
}

void Rigidbody::SetRotation(glm::quat rotation) {
  GetTransform().SetRotation(rotation);
  if (m_body != nullptr) PhysicsWorld::Current()->TeleportRigidbody(*this);
}

bool Rigidbody::IsSleeping() const { return m_body != nullptr && PhysicsWorld::Current()->IsSleeping(*this); }

void Rigidbody::WakeUp() {
  if (m_body != nullptr) PhysicsWorld::Current()->WakeUp(*this);
}

}  // namespace Engine
