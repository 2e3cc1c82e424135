#include "platform/scene/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Engine {

glm::quat EulerToQuat(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(glm::quat q) {
  // Inverse of qy * qx * qz: read the angles from the rotation matrix.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0.0f) deg[i] += 360.0f;
  return deg;
}

void Transform::MarkDirty() {
  ++m_version;
  if (m_dirty) {
    // Children were marked when this was; their versions still move for change tracking.
    for (Transform* child : m_children) child->MarkDirty();
    return;
  }
  m_dirty = true;
  for (Transform* child : m_children) child->MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
  if (m_dirty) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(glm::mat4(1.0f), m_localScale);
    m_localToWorld = m_parent != nullptr ? m_parent->LocalToWorld() * local : local;
    m_dirty = false;
  }
  return m_localToWorld;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Transform::SetLocalPosition(glm::vec3 position) {
  m_localPosition = position;
  MarkDirty();
}
void Transform::SetLocalRotation(glm::quat rotation) {
  m_localRotation = glm::normalize(rotation);
  MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 scale) {
  m_localScale = scale;
  MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
  glm::quat q = m_localRotation;
  for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) q = p->m_localRotation * q;
  return q;
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = m_localScale;
  for (const Transform* p = m_parent; p != nullptr; p = p->m_parent) s *= p->m_localScale;
  return s;
}

void Transform::SetPosition(glm::vec3 position) {
  SetLocalPosition(m_parent != nullptr ? glm::vec3(m_parent->WorldToLocal() * glm::vec4(position, 1.0f)) : position);
}

void Transform::SetRotation(glm::quat rotation) {
  SetLocalRotation(m_parent != nullptr ? glm::inverse(m_parent->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
  SetRotation(rotation);
  SetPosition(position);
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }
glm::vec3 Transform::TransformVector(glm::vec3 local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 0.0f)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 direction = target - Position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  direction = glm::normalize(direction);
  glm::vec3 up = glm::dot(worldUp, worldUp) > 1e-12f ? glm::normalize(worldUp) : glm::vec3(0, 1, 0);
  if (std::abs(glm::dot(direction, up)) > 0.9999f) {
    // Looking along the up axis: any up at right angles will do; take the world axis least parallel.
    up = std::abs(direction.x) < std::abs(direction.z) ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    if (std::abs(glm::dot(direction, up)) > 0.9999f) up = glm::vec3(0, 1, 0);
  }
  // Columns right, up, forward with forward = +z (a left-handed look rotation).
  glm::vec3 right = glm::normalize(glm::cross(up, direction));
  glm::vec3 newUp = glm::cross(direction, right);
  glm::mat3 basis(right, newUp, direction);
  SetRotation(glm::quat_cast(basis));
}

void Transform::Translate(glm::vec3 delta, bool worldSpace) {
  SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(glm::vec3 degrees, bool worldSpace) {
  glm::quat turn = EulerToQuat(degrees);
  if (worldSpace)
    SetRotation(turn * Rotation());
  else
    SetLocalRotation(m_localRotation * turn);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->m_parent != nullptr) t = t->m_parent;
  return *t;
}

Transform& Transform::GetChild(size_t index) const {
  if (index >= m_children.size())
    throw IndexError("child index " + std::to_string(index) + " out of range (" + std::to_string(m_children.size()) +
                     " children) on \"" + m_owner.Name() + "\"");
  return *m_children[index];
}


int Transform::SiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (m_parent != nullptr)
    list = &m_parent->m_children;
  else if (m_owner.GetScene() != nullptr)
    list = &m_owner.GetScene()->Roots();
  if (list == nullptr) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>* list = nullptr;
  if (m_parent != nullptr)
    list = &m_parent->m_children;
  else if (m_owner.GetScene() != nullptr)
    list = &m_owner.GetScene()->m_roots;
  if (list == nullptr) return;
  list->erase(std::remove(list->begin(), list->end(), this), list->end());
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* child : m_children) {
    if (child->m_owner.Name() != head) continue;
    if (slash == std::string::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->m_parent)
    if (t == &other) return true;
  return false;
}

void Transform::Detach() {
  if (m_parent != nullptr) {
    auto& list = m_parent->m_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_parent = nullptr;
  } else if (Scene* scene = m_owner.GetScene()) {
    auto& list = scene->m_roots;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void Transform::AttachTo(Transform* parent, int index) {
  std::vector<Transform*>* list = nullptr;
  if (parent != nullptr) {
    m_parent = parent;
    list = &parent->m_children;
  } else if (Scene* scene = m_owner.GetScene()) {
    list = &scene->m_roots;
  }
  if (list == nullptr) return;
  if (index < 0 || index > static_cast<int>(list->size()))
    list->push_back(this);
  else
    list->insert(list->begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  if (parent != nullptr && parent->IsChildOf(*this))
    throw ArgumentError("cannot parent \"" + m_owner.Name() + "\" under its own descendant \"" +
                        parent->m_owner.Name() + "\"");
  glm::vec3 position = Position();
  glm::quat rotation = Rotation();
  glm::vec3 scale = LossyScale();
  Detach();
  World& world = World::Current();
  Scene* scene = parent != nullptr ? parent->m_owner.GetScene() : m_owner.GetScene();
  if (parent == nullptr && scene == nullptr && !m_owner.IsTemplate() && world.m_activeScene != nullptr &&
      m_owner.ActiveInHierarchy())
    scene = world.m_activeScene;
  if (scene != m_owner.GetScene()) world.SetSceneRecursive(m_owner, scene);
  AttachTo(parent);
  if (worldPositionStays) {
    m_localPosition = parent != nullptr ? glm::vec3(parent->WorldToLocal() * glm::vec4(position, 1.0f)) : position;
    m_localRotation = parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation;
    glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
    m_localScale = scale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale + 1e-9f);
  }
  MarkDirty();
  world.RefreshActive(m_owner);
}

}  // namespace Engine
