/*
 * Keeps the Bullet world in agreement with the scene's components. Impl builds and owns the Bullet
 * objects, while PhysicsWorld passes the components' notices on to it and hands each fixed step to
 * Impl::Step. A component is in the world while its m_record or m_body points to a record; that
 * pointer prevents a second registration and lets calls on outsiders fall through. Forces wait in
 * the record for the next step, whereas changes of velocity, mass and gravity reach Bullet at once
 * and wake the body.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/physics_internal.h"
#include "platform/scene/component_type.h"

namespace Engine {

namespace PhysicsDetail {

// The Bullet world keeps plain pointers to the dispatcher, broadphase, solver and configuration,
// so these are built first and must outlive it.
Impl::Impl(const PhysicsSettings& s) : settings(s) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  ConfigureBroadphase(*broadphase);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<SweptOnceWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(settings.gravity));
  // Sleeping and static objects keep their bounds; those we move are updated one by one.
  world->setForceUpdateAllAabbs(false);
  filter.impl = this;
  world->getPairCache()->setOverlapFilterCallback(&filter);
}

Impl::~Impl() {
  // Components can outlive the physics world; with their record pointers cleared, later calls on
  // them find no record and do nothing.
  for (auto& c : colliders) c->collider->m_record = nullptr;
  for (auto& b : bodies) b->rb->m_body = nullptr;
  // Bullet holds the bodies by plain pointer, so they leave its world before `parts` frees them.
  for (auto& p : parts)
    if (p->inWorld) world->removeRigidBody(p->body.get());
  parts.clear();
  colliders.clear();
  bodies.clear();
  world.reset();
}

}  // namespace PhysicsDetail

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : m_impl(std::make_unique<PhysicsDetail::Impl>(settings)) {
  if (World* world = World::CurrentOrNull()) {
    Time::SetFixedStep(settings.fixedStep);
    world->SetMaxPhysicsStepsPerFrame(settings.maxStepsPerFrame);
    // Components enabled before the physics world existed join it now, bodies first.
    for (const auto& rb : world->FindAllActive<Rigidbody>())
      if (rb->Enabled() && rb->IsCreated()) m_impl->AddBody(*rb);
    // Colliders that already have a record are passed over, so none is registered twice.
    for (const auto& c : world->FindAllActive<Collider>())
      if (c->Enabled() && c->IsCreated() && c->m_record == nullptr) m_impl->AddCollider(*c);
  }
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  World* world = World::CurrentOrNull();
  return world != nullptr ? world->GetSystem<PhysicsWorld>() : nullptr;
}

const PhysicsSettings& PhysicsWorld::Settings() const { return m_impl->settings; }

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
  m_impl->settings = settings;
  m_impl->world->setGravity(PhysicsDetail::ToBt(settings.gravity));
  Time::SetFixedStep(settings.fixedStep);
  if (World* world = World::CurrentOrNull()) world->SetMaxPhysicsStepsPerFrame(settings.maxStepsPerFrame);
  // Must follow the world's setGravity, which writes the new gravity into active bodies and so
  // overrides what each body had set for itself.
  for (auto& b : m_impl->bodies) m_impl->ApplyGravity(*b);
  // The pair cache holds pairs admitted under the old matrix: every object is filtered afresh.
  for (auto& p : m_impl->parts) m_impl->Readd(*p);
}

void PhysicsWorld::PhysicsStep(float step) { m_impl->Step(step); }

size_t PhysicsWorld::BulletObjectCount() const {
  return static_cast<size_t>(m_impl->world->getNumCollisionObjects());
}
size_t PhysicsWorld::ColliderCount() const { return m_impl->colliders.size(); }
size_t PhysicsWorld::RigidbodyCount() const { return m_impl->bodies.size(); }
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return *m_impl->world; }

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.m_record == nullptr) m_impl->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) { m_impl->RemoveCollider(collider); }

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
  PhysicsDetail::ColliderRecord* c = collider.m_record;
  if (c == nullptr) return;
  // Detached while the old shape still exists, since the part may refer to it; Resolve then works
  // from an empty shape.
  if (c->part != nullptr) m_impl->Detach(*c);
  c->shape.reset();
  m_impl->Resolve(*c);
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
  if (body.m_body == nullptr) m_impl->AddBody(body);
}
void PhysicsWorld::RemoveRigidbody(Rigidbody& body) { m_impl->RemoveBody(body); }

void PhysicsWorld::RigidbodyModeChanged(Rigidbody& body) {
  // The whole subtree is refreshed because kinematic bodies below this one may merge into it or
  // have to leave it.
  if (body.m_body != nullptr) m_impl->RefreshSubtree(body.GetGameObject());
}

void PhysicsWorld::RigidbodyMassChanged(Rigidbody& body) {
  PhysicsDetail::BodyRecord* b = body.m_body;
  if (b == nullptr || b->main == nullptr) return;
  m_impl->ApplyMass(*b);
  b->main->body->activate(true);
}

void PhysicsWorld::RigidbodyGravityChanged(Rigidbody& body) {
  PhysicsDetail::BodyRecord* b = body.m_body;
  if (b == nullptr || b->main == nullptr) return;
  m_impl->ApplyGravity(*b);
  b->main->body->activate(true);
}

// Only sets a flag, which the next Sync reads and clears. If the transform has not changed by
// then, the flag is dropped without effect.
void PhysicsWorld::TeleportRigidbody(Rigidbody& body) {
  // A body merged into a carrier only shifts inside the carrier's compound, which has no motion.
  if (PhysicsDetail::BodyRecord* b = body.m_body; b != nullptr && b->mergedInto == nullptr) b->teleport = true;
}

// Calls add up until the next step: (0, 100, 0) and (0, 150, 0) act as one push of (0, 250, 0).
// Kinematic bodies queue nothing.
void PhysicsWorld::AddForce(Rigidbody& body, glm::vec3 force, bool torque, ForceMode mode) {
  PhysicsDetail::BodyRecord* b = body.m_body;
  if (b == nullptr || !b->dynamic) return;
  btVector3 v = PhysicsDetail::ToBt(force);
  if (mode == ForceMode::FORCE)
    (torque ? b->torque : b->force) += v;
  else
    (torque ? b->torqueImpulse : b->impulse) += v;
}

// A merged body has no Bullet body of its own, so its carrier answers: by its main part, else its
// first part, else zero.
glm::vec3 PhysicsWorld::Velocity(const Rigidbody& body, bool angular) const {
  PhysicsDetail::BodyRecord* b = body.m_body;
  if (b == nullptr) return glm::vec3(0.0f);
  PhysicsDetail::BodyRecord* carrier = b->Carrier();
  const btRigidBody* rb = nullptr;
  if (carrier->main != nullptr)
    rb = carrier->main->body.get();
  else if (!carrier->parts.empty())
    rb = carrier->parts[0]->body.get();
  if (rb == nullptr) return glm::vec3(0.0f);
  return PhysicsDetail::ToGlm(angular ? rb->getAngularVelocity() : rb->getLinearVelocity());
}

// Written straight to Bullet, so Velocity returns the new value at once, unlike a push from
// AddForce, which shows only after the step.
void PhysicsWorld::SetVelocity(Rigidbody& body, glm::vec3 velocity, bool angular) {
  PhysicsDetail::BodyRecord* b = body.m_body;
  if (b == nullptr || !b->dynamic || b->main == nullptr) return;
  btRigidBody& rb = *b->main->body;
  if (angular)
    rb.setAngularVelocity(PhysicsDetail::ToBt(velocity));
  else
    rb.setLinearVelocity(PhysicsDetail::ToBt(velocity));
  rb.activate(true);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
  PhysicsDetail::BodyRecord* b = body.m_body;
  return b != nullptr && b->dynamic && b->main != nullptr && b->main->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(Rigidbody& body) {
  PhysicsDetail::BodyRecord* b = body.m_body;
  if (b != nullptr && b->main != nullptr) b->main->body->activate(true);
}

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>();
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<MeshCollider>();
  // The name is looked up at each call, so names replaced later through SetSettings are honoured.
  GameObject::SetLayerNameResolver([](const std::string& name) { return LayerMask::NameToLayer(name); });
}

}  // namespace Engine
