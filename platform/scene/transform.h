#pragma once
/// A scene object's placement: local position, rotation and scale under an optional parent, and the
/// ordered children (sibling order is draw order for user-interface elements).
///
/// Conventions: y is up, +z is an object's forward, +x its right. Euler angles are in degrees and
/// applied z, then x, then y.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class GameObject;

class Transform {
public:
  explicit Transform(GameObject& owner) : m_owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return m_owner; }

  glm::vec3 LocalPosition() const { return m_localPosition; }
  glm::quat LocalRotation() const { return m_localRotation; }
  glm::vec3 LocalScale() const { return m_localScale; }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalPosition(glm::vec3 position);
  void SetLocalRotation(glm::quat rotation);
  void SetLocalScale(glm::vec3 scale);
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 Position() const;                ///< World position.
  glm::quat Rotation() const;                ///< World rotation.
  glm::vec3 EulerAngles() const;             ///< World rotation in degrees.
  glm::vec3 LossyScale() const;              ///< World scale, ignoring shear.
  void SetPosition(glm::vec3 position);
  void SetRotation(glm::quat rotation);
  void SetEulerAngles(glm::vec3 degrees);
  void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

  const glm::mat4& LocalToWorld() const;     ///< Cached; recomputed after any change above it.
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 TransformDirection(glm::vec3 local) const;   ///< Rotation only.
  glm::vec3 InverseTransformDirection(glm::vec3 world) const;
  glm::vec3 TransformVector(glm::vec3 local) const;      ///< Rotation and scale.

  glm::vec3 Forward() const;  ///< World +z of this object.
  glm::vec3 Right() const;    ///< World +x.
  glm::vec3 Up() const;       ///< World +y.
  /// Turns the object so its forward points at `target`, its up as close to `worldUp` as it can.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
  /// Moves by `delta`, in local axes unless `worldSpace`.
  void Translate(glm::vec3 delta, bool worldSpace = false);
  /// Turns by euler degrees, about local axes unless `worldSpace`.
  void Rotate(glm::vec3 degrees, bool worldSpace = false);

  Transform* Parent() const { return m_parent; }
  /// Reparents; with `worldPositionStays` the world placement is kept, else the local one.
  /// Null makes it a root of its scene. Reparenting under its own descendant throws ArgumentError.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  size_t ChildCount() const { return m_children.size(); }
  /// The child at `index`; throws IndexError outside 0..ChildCount()-1.
  Transform& GetChild(size_t index) const;
  const std::vector<Transform*>& Children() const { return m_children; }
  /// Index among the parent's children (or among the scene's roots).
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// A descendant by name or slash-separated path of names, or null.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& other) const;

  /// Grows whenever this object's world placement may have changed (physics and render sync).
  uint64_t Version() const { return m_version; }

private:
  friend class GameObject;
  friend class World;
  void MarkDirty();
  void Detach();                  // leaves the parent's (or the scene's) child list
  void AttachTo(Transform* parent, int index = -1);

  GameObject& m_owner;
  glm::vec3 m_localPosition{0.0f};
  glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_localScale{1.0f};
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  mutable glm::mat4 m_localToWorld{1.0f};
  mutable bool m_dirty = true;
  uint64_t m_version = 1;
};

/// Euler degrees (z, then x, then y) to a rotation, and back.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat rotation);

}  // namespace Engine
