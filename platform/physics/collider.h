#pragma once
/// Colliders: the shapes of the physics world. A collider with a Rigidbody on its own object or
/// above it is part of that body (several colliders of one body form one compound shape); one with
/// no Rigidbody anywhere above is static. A trigger collider does not push anything; it reports
/// overlaps that begin.
///
///   auto box = cube->AddComponent<Engine::BoxCollider>();
///   box->SetSize({0.2f, 0.2f, 0.2f});
///   auto zone = floor->AddComponent<Engine::BoxCollider>();
///   zone->SetIsTrigger(true);
///
/// Sizes are in the object's local units: the shape follows the object's world scale.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

class btCollisionShape;

namespace Engine {

class Rigidbody;
class PhysicsWorld;
class GameObject;
namespace PhysicsDetail {
struct ColliderRecord;
struct Impl;
}

/// The start of a touch between two colliders, as the receiving side sees it. Its pointers are
/// valid during the callback; keep a Ref to hold on to either side.
struct Contact {
  Collider* collider = nullptr;         ///< The receiving side's own collider.
  Collider* otherCollider = nullptr;    ///< The collider touched.
  GameObject* otherObject = nullptr;    ///< The touched collider's object.
  Rigidbody* otherRigidbody = nullptr;  ///< The body the other collider belongs to; null when static.
  glm::vec3 point{0.0f};                ///< World point of the deepest contact.
  glm::vec3 normal{0.0f};               ///< Unit world direction pushing the receiving side out.
  glm::vec3 relativeVelocity{0.0f};     ///< Other's velocity minus own at the start of the step (units/s).
  float separation = 0.0f;              ///< Signed distance of the deepest point; negative = overlap.
};

/// A ray query's nearest hit.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< Null for static colliders.
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;           ///< From the ray's origin, in world units.
};

/// Triangle data for mesh colliders: vertices and, for non-convex use, triangles (three indices each).
struct PhysicsMesh {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;

  /// A box of `size` centred on the origin (8 vertices, 12 triangles).
  static std::shared_ptr<const PhysicsMesh> Box(glm::vec3 size);
  /// Copies vertex and index arrays; throws ArgumentError when an index is out of range or the
  /// index count is not a multiple of three.
  static std::shared_ptr<const PhysicsMesh> FromArrays(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
};

/// Base of the collider components.
class Collider : public Component {
public:
  ~Collider() override;

  bool IsTrigger() const { return m_isTrigger; }
  /// Switches between pushing (false) and reporting overlaps (true); takes effect at once.
  void SetIsTrigger(bool trigger);
  /// Shape centre in the object's local space.
  glm::vec3 Center() const { return m_center; }
  void SetCenter(glm::vec3 center);

  /// The Rigidbody this collider belongs to (on its object or the nearest above), or null.
  Ref<Rigidbody> AttachedRigidbody() const;
  /// True while the collider is part of the physics world.
  bool IsInPhysicsWorld() const { return m_record != nullptr; }

  /// Builds the Bullet shape for a world scale (a convex one when `forceConvex`); null when the
  /// collider has nothing to collide (a mesh collider without a mesh). Used by the physics world.
  virtual std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale, bool forceConvex = false) const = 0;
  /// True for shapes only static or kinematic bodies may carry (non-convex meshes).
  virtual bool IsConcave() const { return false; }

  void OnEnabled() override;
  void OnDisabled() override;

  static void DescribeFields(FieldList<Collider>& f);

  glm::vec3 m_center{0.0f};
  bool m_isTrigger = false;

protected:
  /// Rebuilds the shape in the physics world after a change of its parameters.
  void ShapeChanged();

private:
  friend class PhysicsWorld;
  friend struct PhysicsDetail::Impl;
  PhysicsDetail::ColliderRecord* m_record = nullptr;
};

/// An axis-aligned box in the object's local frame.
class BoxCollider : public Collider {
public:
  glm::vec3 Size() const { return m_size; }
  /// Edge lengths in local units; negative components count as positive.
  void SetSize(glm::vec3 size);
  std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale, bool forceConvex = false) const override;
  static void DescribeFields(FieldList<BoxCollider>& f);

  glm::vec3 m_size{1.0f};
};

/// A sphere; a non-uniform scale uses its largest component.
class SphereCollider : public Collider {
public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius);
  std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale, bool forceConvex = false) const override;
  static void DescribeFields(FieldList<SphereCollider>& f);

  float m_radius = 0.5f;
};

/// A mesh: its convex hull when convex, else the triangles themselves (static or kinematic only;
/// on a moving dynamic body it falls back to the hull with an error line).
class MeshCollider : public Collider {
public:
  const std::shared_ptr<const PhysicsMesh>& Mesh() const { return m_mesh; }
  void SetMesh(std::shared_ptr<const PhysicsMesh> mesh);
  bool Convex() const { return m_convex; }
  void SetConvex(bool convex);
  std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale, bool forceConvex = false) const override;
  bool IsConcave() const override { return !m_convex; }
  static void DescribeFields(FieldList<MeshCollider>& f);

  bool m_convex = false;
  /// In files: "builtin:box" (the unit box) or any mesh path the renderer loads ("Builtin/Sphere",
  /// an OBJ file under the asset root).
  std::shared_ptr<const PhysicsMesh> m_mesh;
};

/// Meshes named in asset files.
template <>
struct AssetTraits<const PhysicsMesh> {
  /// The triangles of the mesh at `path`, shared per path; "builtin:box" is a unit box.
  static Result<std::shared_ptr<const PhysicsMesh>> Load(const std::string& path);
};

}  // namespace Engine
