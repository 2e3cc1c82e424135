#pragma once
// The physics world's private state: what each collider and rigid body is in Bullet. Only the
// physics module's sources include this.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace Engine::PhysicsDetail {

struct Part;
struct BodyRecord;

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

/// Bullet's world with its continuous detection done once a step: a fast body's move is swept and
/// stopped where it first touches (the touch itself comes from the next step's discrete pass), but
/// it is not also swept ahead of the solver for contacts it may meet.
class SweptOnceWorld : public btDiscreteDynamicsWorld {
public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

/// The broad phase as the engine runs it: the bounds moved in a step are paired once, tree against
/// tree, when the step asks for pairs, instead of one tree query per moved body.
inline void ConfigureBroadphase(btDbvtBroadphase& broadphase) { broadphase.m_deferedcollide = true; }

/// One registered collider.
struct ColliderRecord {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  const Transform* transform = nullptr;
  uint32_t id = 0;                  // registration order; names the collider in touch pairs
  size_t index = 0;                 // position in Impl::colliders
  Rigidbody* attached = nullptr;    // nearest Rigidbody on the object or above
  BodyRecord* owner = nullptr;      // the Bullet body it is part of (after merging); null = static
  Part* part = nullptr;
  int child = -1;                   // index in the part's compound, -1 when the part is this shape
  std::unique_ptr<btCollisionShape> shape;
  glm::vec3 builtScale{0.0f};
  bool builtConvex = false;
  bool trigger = false;
  bool concave = false;
  bool hullReported = false;        // the hull-instead-of-triangles error was logged
  int layer = 0;
  btTransform local = btTransform::getIdentity();  // relative to the owner's frame (world when static)
};

/// What the per-step check of one collider reads, packed together (one entry per collider, at the
/// collider's index): a collider needs a fresh look only when its transform changed other than by
/// its owner moving. Moving a transform bumps its version and every descendant's by one each, so
/// equal version deltas of the collider and its owner mean its place in the owner is unchanged.
struct Watch {
  const Transform* transform = nullptr;
  const Transform* anchor = nullptr;  // the owner's transform; null when static
  const BodyRecord* owner = nullptr;
  uint64_t seen = 0;
  uint64_t anchorSeen = 0;
  bool onAnchor = false;              // on the owner's own object: a layer change shows no delta
  int layer = 0;
};

/// Bullet motion state of kinematic parts: Bullet reads the pose to follow from it each step and
/// derives the body's velocity from the change.
struct FollowState : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform&) override {}
};

enum class PartMode { EMPTY, DIRECT, COMPOUND };

/// One Bullet collision object: a dynamic body's main object, a kinematic body's object for one
/// layer, a trigger follower of a dynamic body, a lone concave mesh, or a static collider.
struct Part {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<FollowState> follow;           // kinematic and follower parts
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;
  std::vector<ColliderRecord*> members;          // index = compound child index
  BodyRecord* owner = nullptr;                   // null: static
  PartMode mode = PartMode::EMPTY;
  int layer = 0;
  bool trigger = false;
  bool main = false;                             // the dynamic body itself
  bool solo = false;                             // holds exactly one collider by rule
  bool inWorld = false;
  bool aabbDirty = false;                        // compound bounds not recalculated since children moved or left
  btTransform offset = btTransform::getIdentity();  // part frame in the owner's frame
  size_t index = 0;

  bool Dynamic() const { return main; }
  ColliderRecord* MemberAt(int childIndex) const {
    if (mode == PartMode::DIRECT) return members.empty() ? nullptr : members[0];
    if (mode == PartMode::COMPOUND && childIndex >= 0 && static_cast<size_t>(childIndex) < members.size())
      return members[static_cast<size_t>(childIndex)];
    return nullptr;
  }
};

/// One registered Rigidbody.
struct BodyRecord {
  Rigidbody* rb = nullptr;
  GameObject* object = nullptr;
  const Transform* transform = nullptr;
  size_t index = 0;
  BodyRecord* mergedInto = nullptr;  // kinematic body carried by a kinematic ancestor's object
  std::vector<BodyRecord*> riders;   // the bodies whose mergedInto is this one
  bool teleport = false;             // the next sync places it without motion (Rigidbody::SetPosition)
  bool dynamic = false;
  Part* main = nullptr;
  std::vector<Part*> parts;          // every part owned, main included
  uint64_t seenVersion = 0;
  btTransform pose = btTransform::getIdentity();
  glm::vec3 scale{1.0f};             // world scale at the last sync: a change reshapes every collider
  bool scaleChanged = false;
  btVector3 force{0, 0, 0}, torque{0, 0, 0}, impulse{0, 0, 0}, torqueImpulse{0, 0, 0};
  btVector3 stepVelocity{0, 0, 0};   // linear velocity when the step began (dynamic bodies)

  BodyRecord* Carrier() {
    BodyRecord* b = this;
    while (b->mergedInto != nullptr) b = b->mergedInto;
    return b;
  }
};

/// Dispatcher that asks the layer matrix before any narrow-phase or continuous test.
class Dispatcher : public btCollisionDispatcher {
public:
  Dispatcher(btCollisionConfiguration* config, const struct Impl& impl) : btCollisionDispatcher(config), m_impl(impl) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
  const Impl& m_impl;
};

struct PairFilter : btOverlapFilterCallback {
  const Impl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct TouchEvent {
  Ref<Collider> a, b;
  bool trigger = false;
  btVector3 pointOnA, pointOnB, normalOnB;
  float distance = 0.0f;
  btVector3 velocityA, velocityB;
};

struct Impl {
  explicit Impl(const PhysicsSettings& s);
  ~Impl();

  PhysicsSettings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<Watch> watches;  // parallel to colliders
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<BodyRecord*> carriers;  // bodies not merged into another, rebuilt when stale
  bool carriersStale = true;
  std::vector<std::unique_ptr<Part>> parts;
  uint32_t nextColliderId = 1;
  std::vector<uint64_t> touching;  // sorted pair keys touching after the last step
  std::vector<Part*> aabbDirtyParts;

  // --- filtering ------------------------------------------------------------------------------
  bool ShouldPair(const Part& a, const Part& b) const;
  static Part* PartOf(const btCollisionObject* object) { return static_cast<Part*>(object->getUserPointer()); }

  // --- registration and layout (physics_layout.cpp) -------------------------------------------
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void RefreshSubtree(GameObject& root);
  void SetMergedInto(BodyRecord& b, BodyRecord* target);
  static bool Leaving(const GameObject& object);
  void Resolve(ColliderRecord& c);
  bool BuildShape(ColliderRecord& c, glm::vec3 scale, bool convex);
  btTransform LocalPose(const ColliderRecord& c, const BodyRecord* owner) const;
  btTransform BodyPose(const BodyRecord& b) const;
  Part* NewPart(BodyRecord* owner, int layer, bool trigger, bool main, bool solo);
  void DestroyPart(Part& part);
  void DissolveParts(BodyRecord& b);
  /// Makes or drops the body's dynamic main part as `b.dynamic` says; a new one joins Bullet's
  /// world unless `join` is false (the caller adds it once its colliders are attached).
  void EnsureMain(BodyRecord& b, bool join = true);
  void Attach(ColliderRecord& c, Part& part);
  void Detach(ColliderRecord& c);
  void SetPartShape(Part& part, btCollisionShape* shape);
  void AddToWorld(Part& part);
  void RemoveFromWorld(Part& part);
  void Readd(Part& part);
  void ApplyMass(BodyRecord& b);
  void ApplyGravity(BodyRecord& b);
  void PlacePart(Part& part, bool teleport);
  void UpdateMemberPose(ColliderRecord& c);
  /// Queues a compound part's bounds for one recalculation at the end of the next Sync.
  void MarkBoundsStale(Part& part);
  BodyRecord* ComputeMergeTarget(const BodyRecord& b) const;
  Rigidbody* NearestBody(const GameObject& object, bool above) const;
  void SetWatch(ColliderRecord& c, const BodyRecord* owner);
  const std::vector<BodyRecord*>& Carriers();

  // --- the step (physics_step.cpp) ------------------------------------------------------------
  void Step(float step);
  void Sync();
  void WriteBack();
  void CollectTouches(std::vector<TouchEvent>& events);
  void Deliver(const std::vector<TouchEvent>& events);
  btVector3 VelocityOf(const ColliderRecord& c) const;
};

}  // namespace Engine::PhysicsDetail
