// One physics step: bring Bullet to the scene, step, bring the scene to Bullet, report touches.
#include <algorithm>

#include "platform/physics/physics_internal.h"
#include "platform/scene/counters.h"

namespace Engine::PhysicsDetail {

namespace {
// Order-free key of two collider ids: the smaller goes into the high 32 bits, so (7, 3) and (3, 7)
// both give (3 << 32) | 7. Sorting by key sorts by the smaller id, then the larger.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}
}  // namespace

// --- filtering -----------------------------------------------------------------------------------

bool Impl::ShouldPair(const Part& a, const Part& b) const {
  // Static parts have no owner, and two null owners compare equal; the null test keeps them from
  // passing as one body.
  if (a.owner != nullptr && a.owner == b.owner) return false;
  if (!settings.Collide(a.layer, b.layer)) return false;
  // A trigger pair needs a rigid body, kinematic or dynamic, on at least one side.
  if (a.trigger || b.trigger) return a.owner != nullptr || b.owner != nullptr;
  return a.main || b.main;  // kinematic and static pieces never push each other
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const Part* pa = Impl::PartOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const Part* pb = Impl::PartOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  if (pa == nullptr || pb == nullptr) return true;
  return impl->ShouldPair(*pa, *pb);
}

// Asks ShouldPair again before contacts are computed, so a pair waiting in the broadphase cache is
// judged by its parts' present layers and trigger state.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!btCollisionDispatcher::needsCollision(a, b)) return false;
  const Part* pa = Impl::PartOf(a);
  const Part* pb = Impl::PartOf(b);
  return pa == nullptr || pb == nullptr || m_impl.ShouldPair(*pa, *pb);
}

// --- the step ------------------------------------------------------------------------------------

void Impl::Step(float step) {
  Sync();
  for (BodyRecord* bp : Carriers()) {
    BodyRecord& b = *bp;
    if (b.dynamic && b.main != nullptr && b.main->inWorld) {
      btRigidBody& body = *b.main->body;
      bool pushed = !b.force.isZero() || !b.torque.isZero() || !b.impulse.isZero() || !b.torqueImpulse.isZero();
      // Waking only for a pending push lets idle bodies fall asleep. With mass 2 and a step of
      // 0.02, a force of 250 adds 2.5 units per second, while an impulse of 250 adds 125.
      if (pushed) {
        body.activate(true);
        body.applyCentralForce(b.force);
        body.applyTorque(b.torque);
        body.applyCentralImpulse(b.impulse);
        body.applyTorqueImpulse(b.torqueImpulse);
        b.force.setZero();
        b.torque.setZero();
        b.impulse.setZero();
        b.torqueImpulse.setZero();
      }
      // Taken before the solver changes it, so touch events carry the speed of approach and not
      // the rebound. Impulses are already in it, this step's forces are not.
      b.stepVelocity = body.getLinearVelocity();
    }
  }
  // No sub-stepping: exactly one Bullet step of the engine's fixed step, so forces act over it.
  world->stepSimulation(step, 0, step);
  WriteBack();
  std::vector<TouchEvent> events;
  // Gathered in full before Deliver runs callbacks, since a callback may remove colliders whose
  // records and contact points are read here.
  CollectTouches(events);
  Counters::Max("physics_bodies_max", static_cast<int64_t>(bodies.size()));
  Deliver(events);
}

void Impl::Sync() {
  std::vector<Ref<GameObject>> regrouped;
  for (BodyRecord* bp : Carriers()) {
    BodyRecord& b = *bp;
    uint64_t v = b.transform->Version();
    b.scaleChanged = false;
    const bool teleport = b.teleport;
    b.teleport = false;
    if (v == b.seenVersion) {
      // WriteBack stores the version it produced, so a body moved by Bullet looks unchanged here.
      // Its main part is in place already; the other parts still have to be brought after it. A
      // sleeping body has not moved.
      if (b.dynamic && b.main != nullptr && b.parts.size() > 1 && b.main->body->isActive())
        for (Part* p : b.parts)
          if (!p->main) PlacePart(*p, false);
      continue;
    }
    b.seenVersion = v;
    if (!b.dynamic && b.transform->Parent() != nullptr && ComputeMergeTarget(b) != nullptr) regrouped.emplace_back(b.object);
    glm::vec3 scale = b.transform->LossyScale();
    if (scale != b.scale) {
      b.scale = scale;
      b.scaleChanged = true;
    }
    b.pose = BodyPose(b);
    if (b.dynamic && b.main != nullptr) {
      Part& main = *b.main;
      if (main.layer != b.object->Layer()) {
        main.layer = b.object->Layer();
        Readd(main);
      }
      main.body->setWorldTransform(b.pose);
      main.body->setInterpolationWorldTransform(b.pose);
      main.body->activate(true);
      if (main.inWorld) world->updateSingleAabb(main.body.get());
    }
    for (Part* p : b.parts)
      if (!p->main) PlacePart(*p, teleport);
  }
  // A kinematic carrier that changed and has a parent may now ride another kinematic body.
  for (const Ref<GameObject>& object : regrouped)
    if (GameObject* o = object.Get()) RefreshSubtree(*o);

  // watches[i] describes colliders[i], so the two lists must keep the same order.
  for (size_t i = 0; i < watches.size(); ++i) {
    Watch& w = watches[i];
    uint64_t v = w.transform->Version();
    if (w.owner == nullptr) {
      if (v == w.seen) continue;
    } else {
      uint64_t av = w.anchor->Version();
      // Equal advances of both versions mean the collider only rode along with its anchor: 5 to 8
      // against 10 to 13 is skipped, 5 to 9 against 10 to 13 is resolved. Riding along hides a
      // change of scale, or of layer on the anchor itself, so those are tested separately.
      if (v - w.seen == av - w.anchorSeen && !w.owner->scaleChanged && !(w.onAnchor && w.transform->Owner().Layer() != w.layer)) {
        w.seen = v;
        w.anchorSeen = av;
        continue;
      }
    }
    Resolve(*colliders[i]);
  }
  for (Part* part : aabbDirtyParts) {
    part->aabbDirty = false;
    part->compound->recalculateLocalAabb();
    if (part->inWorld) world->updateSingleAabb(part->body.get());
  }
  aabbDirtyParts.clear();
}

void Impl::WriteBack() {
  for (BodyRecord* bp : Carriers()) {
    BodyRecord& b = *bp;
    if (!b.dynamic || b.main == nullptr || !b.main->inWorld || !b.main->body->isActive()) continue;
    const btTransform& t = b.main->body->getWorldTransform();
    b.object->GetTransform().SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    // Read after the write, so the next Sync does not take this placement for a change made by the
    // scene; it would set the body there again and wake it each step.
    b.seenVersion = b.transform->Version();
    b.pose = t;
  }
}

// Linear velocity of the whole body, without the share its spin adds at the contact point. Dynamic
// bodies give the value saved before the solver ran; static colliders give zero.
btVector3 Impl::VelocityOf(const ColliderRecord& c) const {
  const BodyRecord* owner = c.owner;
  if (owner == nullptr) return {0, 0, 0};
  if (owner->dynamic) return owner->stepVelocity;
  return owner->parts.empty() ? btVector3(0, 0, 0) : owner->parts[0]->body->getLinearVelocity();
}

// --- touches -------------------------------------------------------------------------------------

void Impl::CollectTouches(std::vector<TouchEvent>& events) {
  struct Hit {
    uint64_t key;
    ColliderRecord* a;
    ColliderRecord* b;
    const btManifoldPoint* point;
  };
  std::vector<Hit> hits;
  hits.reserve(touching.size() + 16);
  int manifolds = dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    int n = manifold->getNumContacts();
    if (n == 0) continue;
    Part* pa = PartOf(manifold->getBody0());
    Part* pb = PartOf(manifold->getBody1());
    if (pa == nullptr || pb == nullptr) continue;
    if (pa->mode == PartMode::DIRECT && pb->mode == PartMode::DIRECT) {
      // One collider on each side: only the deepest point matters.
      int deepest = 0;
      for (int j = 1; j < n; ++j)
        if (manifold->getContactPoint(j).getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = j;
      ColliderRecord* ca = pa->members[0];
      ColliderRecord* cb = pb->members[0];
      hits.push_back({PairKey(ca->id, cb->id), ca, cb, &manifold->getContactPoint(deepest)});
      continue;
    }
    // A compound's manifold can mix points of several collider pairs, so each point is traced
    // through its child indices and becomes a hit of its own.
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      ColliderRecord* ca = pa->MemberAt(point.m_index0);
      ColliderRecord* cb = pb->MemberAt(point.m_index1);
      if (ca == nullptr || cb == nullptr) continue;
      hits.push_back({PairKey(ca->id, cb->id), ca, cb, &point});
    }
  }
  // Deepest point per pair, pairs in a fixed order (by the colliders' registration order).
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    return x.key != y.key ? x.key < y.key : x.point->getDistance() < y.point->getDistance();
  });
  // Filled in ascending key order because the hits are sorted, which the binary search in
  // `touching` relies on at the next step.
  std::vector<uint64_t> now;
  now.reserve(touching.size() + 8);
  for (size_t i = 0; i < hits.size(); ++i) {
    // The first hit of a key is its deepest: -0.02 sorts before 0.005, and the rest are skipped.
    if (i > 0 && hits[i].key == hits[i - 1].key) continue;
    const Hit& h = hits[i];
    float distance = h.point->getDistance();
    bool trigger = h.a->trigger || h.b->trigger;
    bool was = std::binary_search(touching.begin(), touching.end(), h.key);
    if (was) {
      now.push_back(h.key);  // still touching while the pair keeps any contact point
      continue;
    }
    // A new solid pair begins below 0.01, a trigger pair only once it overlaps: at 0.008 the solid
    // pair touches and the trigger pair does not. Pairs already touching skip this test, so jitter
    // around the limit raises no second event.
    if (distance >= (trigger ? 0.0f : PhysicsWorld::CONTACT_OFFSET)) continue;
    // Recorded before the report test, so a pair that goes unreported still counts as touching and
    // raises no late event while the contact lasts.
    now.push_back(h.key);
    bool reported = trigger ? (h.a->owner != nullptr || h.b->owner != nullptr)
                            : ((h.a->owner != nullptr && h.a->owner->dynamic) || (h.b->owner != nullptr && h.b->owner->dynamic));
    // ShouldPair judged whole parts; here the layers of the two colliders themselves decide.
    if (!reported || !settings.Collide(h.a->layer, h.b->layer)) continue;
    TouchEvent e;
    e.a = h.a->collider;
    e.b = h.b->collider;
    e.trigger = trigger;
    e.pointOnA = h.point->getPositionWorldOnA();
    e.pointOnB = h.point->getPositionWorldOnB();
    e.normalOnB = h.point->m_normalWorldOnB;
    e.distance = distance;
    e.velocityA = VelocityOf(*h.a);
    e.velocityB = VelocityOf(*h.b);
    events.push_back(e);
  }
  touching = std::move(now);
}

void Impl::Deliver(const std::vector<TouchEvent>& events) {
  World* world = World::CurrentOrNull();
  if (world == nullptr) return;
  // An earlier callback may have destroyed a collider or taken it out of physics, which clears
  // m_record, so both sides are looked up again before each delivery.
  auto live = [](const Ref<Collider>& ref) -> Collider* {
    Collider* c = ref.Get();
    return c != nullptr && c->m_record != nullptr ? c : nullptr;
  };
  for (const TouchEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
      const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
      Collider* self = live(selfRef);
      if (self == nullptr || live(otherRef) == nullptr) break;
      // The collider's own object is told first, then the object carrying its rigid body if that
      // is another one. Refs are held because the first callback may destroy the second target.
      Ref<GameObject> targets[2] = {&self->GetGameObject(), nullptr};
      Rigidbody* attached = self->m_record->attached;
      if (attached != nullptr && &attached->GetGameObject() != &self->GetGameObject())
        targets[1] = &attached->GetGameObject();
      for (const Ref<GameObject>& target : targets) {
        GameObject* to = target.Get();
        Collider* other = live(otherRef);
        self = live(selfRef);
        if (to == nullptr || other == nullptr || self == nullptr) continue;
        if (e.trigger) {
          world->DeliverTriggerEntered(EngineKey(), *to, *other);
        } else {
          Contact contact;
          contact.collider = self;
          contact.otherCollider = other;
          contact.otherObject = &other->GetGameObject();
          contact.otherRigidbody = other->m_record->attached;
          contact.point = ToGlm((e.pointOnA + e.pointOnB) * 0.5f);
          // Bullet's normal points from B towards A, so each side gets it pointing at itself. For
          // A falling at (0, -5, 0) onto a still floor B, A gets normal (0, 1, 0) and relative
          // velocity (0, 5, 0); B gets both negated.
          contact.normal = ToGlm(side == 0 ? e.normalOnB : -e.normalOnB);
          contact.relativeVelocity = ToGlm(side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB);
          contact.separation = e.distance;
          world->DeliverContactBegun(EngineKey(), *to, contact);
        }
      }
    }
  }
}

}  // namespace Engine::PhysicsDetail
