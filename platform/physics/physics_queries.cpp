// Queries on the physics world: rays and the penetration test between two posed colliders.
#include <cmath>

#include "platform/physics/physics_internal.h"

namespace Engine {

using PhysicsDetail::ColliderRecord;
using PhysicsDetail::Impl;
using PhysicsDetail::Part;
using PhysicsDetail::ToBt;
using PhysicsDetail::ToGlm;

namespace {

// Boxes placed face to face come out a rounding error deep: that is touching, not overlap.
constexpr float PENETRATION_EPSILON = 1e-5f;

// Keeps the nearest accepted hit. Filtering happens twice: by part before the shape test, then by
// the collider actually hit, because a compound's members can differ in layer.
struct RayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask = 0;
  bool hitTriggers = true;
  ColliderRecord* best = nullptr;
  btVector3 normal{0, 0, 0};

  // Replaces Bullet's own group and mask test. With mask 0x100 only parts on layer 8 pass here,
  // besides main parts.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Part* part = Impl::PartOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (part == nullptr) return false;
    if (part->trigger && !hitTriggers) return false;
    // A dynamic body's colliders may sit on several layers: those are checked per hit.
    return part->main || ((mask >> part->layer) & 1u) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const Part* part = Impl::PartOf(result.m_collisionObject);
    // For a compound Bullet puts the child's index here, which MemberAt turns into the collider;
    // for a single mesh it is the triangle's index. A plain convex shape has no such info and
    // gives -1.
    int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = part != nullptr ? part->MemberAt(child) : nullptr;
    // Returning the fraction unchanged leaves the ray at its current length, so a filtered
    // collider does not hide what lies behind it.
    if (c == nullptr || ((mask >> c->object->Layer()) & 1u) == 0 || (c->trigger && !hitTriggers))
      return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    best = c;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
};

// Keeps the deepest overlapping point of the pair. Distances are negative in overlap, so deeper
// means smaller.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* first = nullptr;
  bool found = false;
  float deepest = 0.0f;
  btVector3 normal{0, 0, 0};

  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet also reports points that are merely close: only overlap counts.
    float distance = point.getDistance();
    if (distance >= -PENETRATION_EPSILON) return 0;
    btVector3 n = point.m_normalWorldOnB;
    // Bullet may hand over the pair in swapped order. Its normal points from the second object to
    // the first, so flipping it on a swap makes it point towards the object in first every time.
    if (wrap0->getCollisionObject() != first) n = -n;
    if (!found || distance < deepest) {
      deepest = distance;
      normal = n;
    }
    found = true;
    return 0;
  }
};

}  // namespace

// Returns the nearest hit that passes the mask and trigger filter; hit is left untouched when the
// result is false.
bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers) const {
  float length = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  glm::vec3 unit = direction / length;
  // An infinite length would turn the end point into infinities or NaN, so such rays stop at 1e6
  // units.
  float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + unit * reach);
  RayCallback callback;
  callback.mask = layerMask;
  callback.hitTriggers = hitTriggers;
  m_impl->world->rayTest(from, to, callback);
  if (callback.best == nullptr) return false;
  hit.collider = callback.best->collider;
  hit.rigidbody = callback.best->attached;
  // The fraction runs along the ray from 0 to 1: 0.25 of a reach of 40 is a distance of 10,
  // whatever the length of direction.
  hit.distance = callback.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = ToGlm(callback.normal.length2() > 0 ? callback.normal.normalized() : callback.normal);
  return true;
}

// Tests temporary shapes at the given poses, so neither collider has to be registered or moved.
// Only the scale comes from the real transforms. The outputs may be null and are written only on
// overlap: moving a by distance along direction resolves the deepest contact.
bool PhysicsWorld::ComputePenetration(const Collider& a, glm::vec3 positionA, glm::quat rotationA,
                                      const Collider& b, glm::vec3 positionB, glm::quat rotationB,
                                      glm::vec3* direction, float* distance) const {
  glm::vec3 scaleA = a.GetTransform().LossyScale();
  glm::vec3 scaleB = b.GetTransform().LossyScale();
  std::unique_ptr<btCollisionShape> shapeA = a.CreateShape(scaleA);
  std::unique_ptr<btCollisionShape> shapeB = b.CreateShape(scaleB);
  if (shapeA == nullptr || shapeB == nullptr) return false;
  btCollisionObject objectA, objectB;
  objectA.setCollisionShape(shapeA.get());
  objectB.setCollisionShape(shapeB.get());
  auto pose = [](glm::vec3 position, glm::quat rotation, glm::vec3 center, glm::vec3 scale) {
    // The center is scaled before it is rotated: center (0, 1, 0) at scale 2 and position (5, 0,
    // 0), unrotated, gives (5, 2, 0).
    return btTransform(ToBt(rotation), ToBt(position + rotation * (center * scale)));
  };
  objectA.setWorldTransform(pose(positionA, rotationA, a.Center(), scaleA));
  objectB.setWorldTransform(pose(positionB, rotationB, b.Center(), scaleB));
  PenetrationCallback callback;
  callback.first = &objectA;
  m_impl->world->contactPairTest(&objectA, &objectB, callback);
  if (!callback.found) return false;
  if (direction != nullptr) *direction = ToGlm(callback.normal.normalized());
  if (distance != nullptr) *distance = -callback.deepest;
  return true;
}

}  // namespace Engine
