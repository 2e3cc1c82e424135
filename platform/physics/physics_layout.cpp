// How colliders and rigid bodies become Bullet objects: registration, the choice of body each
// collider belongs to, merging of kinematic bodies into their kinematic carrier, compound upkeep.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/scene/log.h"

namespace Engine::PhysicsDetail {

namespace {

// An offset under 1e-5 units and a turn under about 0.16 degrees (w = cos(angle / 2) within 1e-6
// of 1) count as none. The abs on w itself is needed because q and -q are the same rotation.
bool NearIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-10f && std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

// Constant-time removal that does not keep the list's order: with four items, removing index 1
// moves item 3 into slot 1 and rewrites its index. The item is destroyed here, so the reference
// passed in dangles afterwards.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
  size_t i = item.index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace

// Walks up the parents, starting at the object itself or, with above set, at its parent. A
// Rigidbody without a record or no longer alive is passed over and the search goes on above it.
// Null means no registered body moves this object.
Rigidbody* Impl::NearestBody(const GameObject& object, bool above) const {
  const Transform* t = &object.GetTransform();
  if (above) t = t->Parent();
  for (; t != nullptr; t = t->Parent())
    for (const auto& component : t->Owner().Components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      if (rb != nullptr && rb->IsAlive() && rb->m_body != nullptr) return rb;
    }
  return nullptr;
}

// Gives the nearest body above, which may itself be merged further up; the whole chain is only
// followed when Resolve asks for the Carrier(). A dynamic body above ends the search, so a
// kinematic body is not merged past it into a higher kinematic one.
BodyRecord* Impl::ComputeMergeTarget(const BodyRecord& b) const {
  if (!b.rb->m_isKinematic) return nullptr;
  Rigidbody* above = NearestBody(*b.object, true);
  if (above == nullptr || !above->m_isKinematic) return nullptr;
  return above->m_body;
}

btTransform Impl::BodyPose(const BodyRecord& b) const {
  return btTransform(ToBt(b.transform->Rotation()), ToBt(b.transform->Position()));
}

// The collider's center, not its transform's origin, is the origin of this pose. With an owner at
// (10, 0, 0), unrotated, and a center at (12, 0, 0), the result is (2, 0, 0). Without an owner it
// is the world pose, which PlacePart relies on for static parts.
btTransform Impl::LocalPose(const ColliderRecord& c, const BodyRecord* owner) const {
  btTransform world(ToBt(c.transform->Rotation()), ToBt(c.transform->TransformPoint(c.collider->Center())));
  if (owner == nullptr) return world;
  return BodyPose(*owner).inverse() * world;
}

// A watch shares its index with its collider's record, so both lists must always be reordered
// together. The transform versions are taken as they are now: changes made before this call count
// as already seen.
void Impl::SetWatch(ColliderRecord& c, const BodyRecord* owner) {
  Watch& w = watches[c.index];
  w.transform = c.transform;
  w.anchor = owner != nullptr ? owner->transform : nullptr;
  w.owner = owner;
  w.seen = c.transform->Version();
  w.anchorSeen = owner != nullptr ? owner->transform->Version() : 0;
  w.onAnchor = owner != nullptr && owner->transform == c.transform;
  w.layer = c.object->Layer();
}

// Rebuilt on demand. Whoever adds or removes a body or changes a mergedInto must set
// carriersStale, or the list keeps raw pointers to destroyed records or to bodies that now ride on
// another.
const std::vector<BodyRecord*>& Impl::Carriers() {
  if (carriersStale) {
    carriers.clear();
    for (auto& b : bodies)
      if (b->mergedInto == nullptr) carriers.push_back(b.get());
    carriersStale = false;
  }
  return carriers;
}

// --- registration ------------------------------------------------------------------------------

void Impl::AddCollider(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->object = &collider.GetGameObject();
  record->transform = &collider.GetTransform();
  record->id = nextColliderId++;
  record->index = colliders.size();
  collider.m_record = record.get();
  colliders.push_back(std::move(record));
  watches.emplace_back();
  // Resolve comes last: it writes the watch at the record's index, so the record and its watch
  // must both be in place.
  Resolve(*colliders.back());
}

void Impl::RemoveCollider(Collider& collider) {
  ColliderRecord* c = collider.m_record;
  if (c == nullptr) return;
  // Detach still needs the old index to clear this collider's watch, so it runs before either list
  // is reordered.
  if (c->part != nullptr) Detach(*c);
  collider.m_record = nullptr;
  // Makes the same move that SwapRemove is about to make in colliders, so that watches[i] keeps
  // describing colliders[i].
  if (c->index + 1 != watches.size()) watches[c->index] = watches.back();
  watches.pop_back();
  SwapRemove(colliders, *c);
}

void Impl::AddBody(Rigidbody& rb) {
  auto record = std::make_unique<BodyRecord>();
  record->rb = &rb;
  record->object = &rb.GetGameObject();
  record->transform = &rb.GetTransform();
  record->index = bodies.size();
  record->pose = BodyPose(*record);
  record->scale = record->transform->LossyScale();
  // Set before the refresh, because NearestBody only finds bodies that have a record. The refresh
  // then takes over the colliders below that belonged to a body higher up or to none.
  rb.m_body = record.get();
  bodies.push_back(std::move(record));
  carriersStale = true;
  RefreshSubtree(rb.GetGameObject());
}

void Impl::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.m_body;
  if (b == nullptr) return;
  // The parts go while the record still exists, since DestroyPart edits the owner's list. Their
  // colliders are left without a part until the refresh at the end resolves them again.
  DissolveParts(*b);
  // Bodies merged into this one are re-homed by the refresh below; nothing may point here.
  SetMergedInto(*b, nullptr);
  for (BodyRecord* rider : b->riders) rider->mergedInto = nullptr;
  b->riders.clear();
  // From here on NearestBody passes over this component, so the refresh hands its colliders to the
  // next body above or makes them static.
  rb.m_body = nullptr;
  // Fetched before SwapRemove, which destroys the record b points to.
  GameObject& object = *b->object;
  SwapRemove(bodies, *b);
  carriersStale = true;
  RefreshSubtree(object);
}

bool Impl::Leaving(const GameObject& object) { return object.IsBeingDestroyed() || !object.ActiveInHierarchy(); }

// Keeps both directions of the link in step: a body is in its target's riders exactly once while
// mergedInto points there. It does not touch carriersStale; the callers set that.
void Impl::SetMergedInto(BodyRecord& b, BodyRecord* target) {
  if (b.mergedInto == target) return;
  if (b.mergedInto != nullptr) {
    std::vector<BodyRecord*>& riders = b.mergedInto->riders;
    auto it = std::find(riders.begin(), riders.end(), &b);
    if (it != riders.end()) {
      *it = riders.back();
      riders.pop_back();
    }
  }
  b.mergedInto = target;
  if (target != nullptr) target->riders.push_back(&b);
}

// Settles all bodies under root first and only then the colliders, because Resolve picks an owner
// from the finished merge links. Bodies whose state did not change keep their parts, so repeated
// calls are cheap in Bullet objects.
void Impl::RefreshSubtree(GameObject& root) {
  // A dying or deactivated tree takes its bodies and colliders out one by one as their hooks run;
  // re-homing them first (new Bullet objects for every riding cube) would be thrown away at once.
  if (Leaving(root)) return;
  auto rbs = root.GetComponentsInChildren<Rigidbody>();
  for (const auto& rb : rbs) {  // parents first: each merge target is already settled
    BodyRecord* b = rb->m_body;
    if (b == nullptr || Leaving(*b->object)) continue;
    BodyRecord* target = ComputeMergeTarget(*b);
    bool dynamic = !rb->m_isKinematic && target == nullptr;
    // Whether a part is simulated or carried is fixed when NewPart creates it, so a body that
    // changes kind or carrier has to give up its parts and have them built anew. Forces gathered
    // under the old state are dropped too.
    if (target != b->mergedInto || dynamic != b->dynamic) {
      DissolveParts(*b);
      SetMergedInto(*b, target);
      b->dynamic = dynamic;
      b->pose = BodyPose(*b);
      b->seenVersion = b->transform->Version();
      b->scale = b->transform->LossyScale();
      b->force = b->torque = b->impulse = b->torqueImpulse = btVector3(0, 0, 0);
      carriersStale = true;
    }
    // A new body joins Bullet's world with its first collider below (one broad-phase entry
    // instead of an empty one replaced at once); one that gets none joins after the loop.
    EnsureMain(*b, false);
  }
  for (const auto& collider : root.GetComponentsInChildren<Collider>())
    if (collider->m_record != nullptr && !Leaving(collider->GetGameObject())) Resolve(*collider->m_record);
  for (const auto& rb : rbs)
    if (BodyRecord* b = rb ? rb->m_body : nullptr; b != nullptr && b->main != nullptr && !Leaving(*b->object))
      AddToWorld(*b->main);
}

// --- the body each collider belongs to -----------------------------------------------------------

bool Impl::BuildShape(ColliderRecord& c, glm::vec3 scale, bool convex) {
  c.shape = c.collider->CreateShape(scale, convex);
  c.builtScale = scale;
  c.builtConvex = convex;
  return c.shape != nullptr;
}

// Brings one collider up to date: finds its owner, rebuilds the shape if needed, then either keeps
// the current part and only moves the collider in it, or detaches it and attaches it to a fitting
// part. It can be called again after any change to the collider, its scale, layer or parents.
void Impl::Resolve(ColliderRecord& c) {
  Rigidbody* attached = NearestBody(*c.object, false);
  if (attached != nullptr && ComputeMergeTarget(*attached->m_body) != attached->m_body->mergedInto) {
    // Its body was moved under another kinematic body or out from under one.
    RefreshSubtree(attached->GetGameObject());
    return;
  }
  // The two differ for merged bodies: attached is the nearest Rigidbody, which ray hits report,
  // while owner is the carrier whose Bullet parts hold the shape.
  BodyRecord* owner = attached != nullptr ? attached->m_body->Carrier() : nullptr;
  c.attached = attached;
  SetWatch(c, owner);
  glm::vec3 scale = c.transform->LossyScale();
  bool concave = c.collider->IsConcave();
  // Bullet's triangle meshes cannot be simulated as moving bodies, so on a dynamic owner the shape
  // is built as a hull. The error is logged once per record, not on every resolve.
  bool forceConvex = concave && owner != nullptr && owner->dynamic;
  if (forceConvex && !c.hullReported) {
    c.hullReported = true;
    Log::Error("a non-convex mesh collider cannot move with a dynamic body; its convex hull is used", c.collider);
  }
  if (c.shape == nullptr || scale != c.builtScale || forceConvex != c.builtConvex || c.concave != concave) {
    // The part's Bullet body or compound holds a raw pointer to the old shape, which BuildShape
    // replaces, so the collider has to leave the part first.
    if (c.part != nullptr) Detach(c);
    c.concave = concave;
    if (!BuildShape(c, scale, forceConvex)) {
      SetWatch(c, nullptr);  // nothing in the world: only its own changes matter
      return;
    }
  }
  c.layer = c.object->Layer();
  c.trigger = c.collider->IsTrigger();
  c.local = LocalPose(c, owner);

  // Static colliders and concave meshes on a kinematic owner each get a Bullet body to themselves.
  // Solid colliders of a dynamic body go into its main part; its triggers go into carried parts.
  bool solo = owner == nullptr || (concave && !forceConvex);
  bool toMain = !solo && !c.trigger && owner->dynamic;
  // The main part takes the layer of the body's object, so its members may be on other layers than
  // the part itself.
  int layer = toMain ? owner->object->Layer() : c.layer;
  Part* current = c.part;
  // The last condition covers a main part that uses its only shape directly: that shape sits at
  // the body's origin, so a collider moved to, say, (0.5, 0, 0) must be attached again, this time
  // through a compound.
  bool fits = current != nullptr && c.owner == owner && current->solo == solo && current->main == toMain &&
              current->trigger == c.trigger && current->layer == layer &&
              !(current->main && current->mode == PartMode::DIRECT && !NearIdentity(c.local));
  if (fits) {
    UpdateMemberPose(c);
    return;
  }
  if (current != nullptr) Detach(c);
  c.owner = owner;
  Part* part = nullptr;
  if (toMain) {
    EnsureMain(*owner);
    part = owner->main;
  } else if (!solo) {
    // Members share a part when owner, layer and trigger flag agree: three solid boxes on layer 0
    // and one on layer 8 under one kinematic carrier make two parts.
    for (Part* p : owner->parts)
      if (!p->main && !p->solo && p->trigger == c.trigger && p->layer == layer) part = p;
  }
  if (part == nullptr) part = NewPart(owner, layer, c.trigger, false, solo);
  Attach(c, *part);
}

// --- parts ---------------------------------------------------------------------------------------

Part* Impl::NewPart(BodyRecord* owner, int layer, bool trigger, bool main, bool solo) {
  // Creates the Bullet body with an empty shape and without adding it to the world; Attach,
  // EnsureMain or RefreshSubtree do that later. Only a main part gets mass. Carried parts get a
  // motion state, from which Bullet reads a kinematic body's pose at each step.
  auto part = std::make_unique<Part>();
  part->owner = owner;
  part->layer = layer;
  part->trigger = trigger;
  part->main = main;
  part->solo = solo;
  part->index = parts.size();
  part->empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(main ? owner->rb->m_mass : 0.0f, nullptr, part->empty.get());
  if (!main && owner != nullptr) {
    part->follow = std::make_unique<FollowState>();
    info.m_motionState = part->follow.get();
  }
  part->body = std::make_unique<btRigidBody>(info);
  part->body->setUserPointer(part.get());
  int flags = 0;
  if (owner == nullptr)
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  else if (!main)
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Replaces the flags as a whole, including the static flag that Bullet sets itself for zero
  // mass, which a kinematic part must not keep.
  part->body->setCollisionFlags(flags);
  // Bullet stops reading the motion state of a sleeping kinematic body, so carried parts must not
  // fall asleep.
  if (owner != nullptr && !main) part->body->setActivationState(DISABLE_DEACTIVATION);
  if (owner != nullptr) {
    owner->parts.push_back(part.get());
    if (main) owner->main = part.get();
  }
  parts.push_back(std::move(part));
  return parts.back().get();
}

// Members keep their shapes but lose part and owner, and stay out of the world until resolved
// again. All raw pointers to the part (owner, main, aabbDirtyParts) are cleared before SwapRemove
// frees it.
void Impl::DestroyPart(Part& part) {
  for (ColliderRecord* c : part.members) {
    c->part = nullptr;
    c->child = -1;
    c->owner = nullptr;
    watches[c->index].owner = nullptr;
    watches[c->index].anchor = nullptr;
  }
  part.members.clear();
  RemoveFromWorld(part);
  if (part.owner != nullptr) {
    std::erase(part.owner->parts, &part);
    if (part.owner->main == &part) part.owner->main = nullptr;
  }
  std::erase(aabbDirtyParts, &part);
  SwapRemove(parts, part);
}

void Impl::DissolveParts(BodyRecord& b) {
  while (!b.parts.empty()) DestroyPart(*b.parts.back());
}

// Keeps the rule that a dynamic body has a main part, even with no colliders, and any other body
// has none. With join false the new part stays out of the world for the caller to add.
void Impl::EnsureMain(BodyRecord& b, bool join) {
  if (b.dynamic && b.main == nullptr) {
    Part* main = NewPart(&b, b.object->Layer(), false, true, false);
    main->mode = PartMode::EMPTY;
    ApplyMass(b);
    PlacePart(*main, true);
    if (join) AddToWorld(*main);
  } else if (!b.dynamic && b.main != nullptr) {
    DestroyPart(*b.main);
  }
}

// The body leaves the world while its shape changes, because Bullet caches contacts and bounds
// made from the old one. It is added at the end even if it was not in the world before, so this is
// also how a new part enters it.
void Impl::SetPartShape(Part& part, btCollisionShape* shape) {
  bool was = part.inWorld;
  if (was) RemoveFromWorld(part);
  part.body->setCollisionShape(shape);
  if (part.owner != nullptr && part.main) ApplyMass(*part.owner);
  AddToWorld(part);
}

// A lone shape is used without a compound where possible. A carried or static part can then sit at
// any offset, but a main part only at the origin, since its Bullet pose must equal the body's
// pose. In a compound, members[i] is always child i.
void Impl::Attach(ColliderRecord& c, Part& part) {
  c.part = &part;
  if (part.members.empty() && part.mode != PartMode::COMPOUND && (!part.main || NearIdentity(c.local))) {
    part.mode = PartMode::DIRECT;
    part.offset = part.main ? btTransform::getIdentity() : c.local;
    c.child = -1;
    part.members.push_back(&c);
    // A main part already in the world is left where the simulation has it; placing it would put
    // it back to owner->pose.
    if (!part.main || !part.inWorld) PlacePart(part, true);
    SetPartShape(part, c.shape.get());
    return;
  }
  bool converted = false;
  if (part.mode != PartMode::COMPOUND) {
    part.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(part.members.size()) + 1);
    for (ColliderRecord* m : part.members) {
      part.compound->addChildShape(m->local, m->shape.get());
      m->child = part.compound->getNumChildShapes() - 1;
    }
    part.mode = PartMode::COMPOUND;
    part.offset = btTransform::getIdentity();
    converted = true;
  }
  part.compound->addChildShape(c.local, c.shape.get());
  c.child = part.compound->getNumChildShapes() - 1;
  part.members.push_back(&c);
  if (converted || !part.inWorld) {
    if (!part.main || !part.inWorld) PlacePart(part, true);
    SetPartShape(part, part.compound.get());
  } else {
    if (part.main) ApplyMass(*part.owner);
    part.body->activate(true);
    if (part.owner == nullptr || !part.main) world->updateSingleAabb(part.body.get());
  }
}

void Impl::Detach(ColliderRecord& c) {
  Part& part = *c.part;
  if (part.mode == PartMode::COMPOUND) {
    int i = c.child;
    part.compound->removeChildShapeByIndex(i);  // moves the last child into slot i
    // Repeats Bullet's own move so that members and children stay aligned: removing child 1 of A,
    // B, C, D leaves A, D, C. If c is the last child it is written onto itself and popped.
    part.members[static_cast<size_t>(i)] = part.members.back();
    part.members[static_cast<size_t>(i)]->child = i;
    part.members.pop_back();
  } else {
    part.members.clear();
  }
  c.part = nullptr;
  c.child = -1;
  c.owner = nullptr;
  watches[c.index].owner = nullptr;
  watches[c.index].anchor = nullptr;
  // A carried compound's bounds are worked out again once, before the next step: a rocket that
  // knocks a whole form loose detaches hundreds of children in one frame, and each recalculation
  // walks them all. Until then the old bounds hold the remaining children, which is all a query
  // needs. A dynamic body's mass properties are read from its bounds, so it gets them at once.
  if (part.mode == PartMode::COMPOUND) {
    if (part.main) {
      part.compound->recalculateLocalAabb();
    } else {
      MarkBoundsStale(part);
    }
  }
  // An emptied main part stays, with the empty shape, because a dynamic body keeps moving without
  // colliders. Any other part has no use without members and is destroyed.
  if (part.members.empty()) {
    if (part.main) {
      std::erase(aabbDirtyParts, &part);
      part.aabbDirty = false;
      part.mode = PartMode::EMPTY;
      part.compound.reset();
      SetPartShape(part, part.empty.get());
    } else {
      DestroyPart(part);
    }
    return;
  }
  if (part.main) ApplyMass(*part.owner);
  part.body->activate(true);
  if (part.inWorld) world->updateSingleAabb(part.body.get());
}

// The flag keeps a part from being listed twice. The list holds raw pointers, so DestroyPart has
// to erase the part from it.
void Impl::MarkBoundsStale(Part& part) {
  if (part.aabbDirty) return;
  part.aabbDirty = true;
  aabbDirtyParts.push_back(&part);
}

// A carried part only gets a new target pose, which Bullet picks up as motion, while a static one
// is moved at once. A main part with a direct shape needs nothing, as its collider is at the
// origin.
void Impl::UpdateMemberPose(ColliderRecord& c) {
  Part& part = *c.part;
  if (part.mode == PartMode::COMPOUND) {
    part.compound->updateChildTransform(c.child, c.local, false);
    MarkBoundsStale(part);
  } else if (!part.main) {
    part.offset = c.local;
    PlacePart(part, part.owner == nullptr);
  }
}

void Impl::AddToWorld(Part& part) {
  if (part.inWorld) return;
  world->addRigidBody(part.body.get(), -1, -1);
  part.inWorld = true;
  if (part.main) {
    ApplyGravity(*part.owner);  // Bullet resets a body's own gravity when it is added
    part.body->activate(true);
  }
}

void Impl::RemoveFromWorld(Part& part) {
  if (!part.inWorld) return;
  world->removeRigidBody(part.body.get());
  part.inWorld = false;
}

// Leaving the world drops the body's cached pairs and contacts, so they are worked out afresh
// after it returns.
void Impl::Readd(Part& part) {
  if (!part.inWorld) return;
  RemoveFromWorld(part);
  AddToWorld(part);
}

void Impl::ApplyMass(BodyRecord& b) {
  Part* main = b.main;
  if (main == nullptr) return;
  float mass = b.rb->m_mass;
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = main->body->getCollisionShape();
  if (main->mode != PartMode::EMPTY && shape != nullptr) {
    shape->calculateLocalInertia(mass, inertia);
  } else {
    inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a point mass needs some inertia to turn
  }
  main->body->setMassProps(mass, inertia);
  // setMassProps changes only the local inertia; the world-space tensor has to be recomputed from
  // it.
  main->body->updateInertiaTensor();
  // Continuous detection for single convex shapes: fast small bodies must not tunnel.
  if (b.rb->m_continuous && main->mode == PartMode::DIRECT && shape != nullptr && shape->isConvex()) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // The thinnest half extent decides: for (0.5, 0.1, 0.5) the sweep starts once a step moves the
    // body more than 0.1, using a sphere of radius 0.09 that fits inside the shape. A threshold of
    // 0 turns the sweep off.
    float inner = std::min({half.x(), half.y(), half.z()});
    main->body->setCcdMotionThreshold(inner);
    main->body->setCcdSweptSphereRadius(inner * 0.9f);
  } else {
    main->body->setCcdMotionThreshold(0.0f);
  }
}

// The flag stops Bullet from putting the world's gravity back on a body that should float, which
// it would otherwise do whenever the body is added.
void Impl::ApplyGravity(BodyRecord& b) {
  if (b.main == nullptr) return;
  btRigidBody& body = *b.main->body;
  if (b.rb->m_useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(settings.gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void Impl::PlacePart(Part& part, bool teleport) {
  btTransform pose;
  if (part.owner == nullptr) {
    pose = part.members.empty() ? btTransform::getIdentity() : part.members[0]->local;
  } else if (part.main) {
    pose = part.owner->pose;
  } else {
    BodyRecord& owner = *part.owner;
    // A dynamic body's carried parts follow the simulated pose, which can be ahead of owner.pose.
    btTransform base = owner.dynamic && owner.main != nullptr && owner.main->inWorld
                           ? owner.main->body->getWorldTransform()
                           : owner.pose;
    // With a base at (10, 0, 0) turned 90 degrees about Y, an offset of (1, 0, 0) ends up at (10,
    // 0, -1).
    pose = base * part.offset;
  }
  if (part.follow != nullptr) part.follow->pose = pose;
  // Without teleport only the motion state changes, and Bullet derives a velocity from the move,
  // so bodies in the way are pushed. Setting the interpolation pose as well makes a teleport carry
  // no such velocity.
  if (teleport || part.follow == nullptr) {
    part.body->setWorldTransform(pose);
    part.body->setInterpolationWorldTransform(pose);
    if (part.inWorld) world->updateSingleAabb(part.body.get());
  }
}

}  // namespace Engine::PhysicsDetail
