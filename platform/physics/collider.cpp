/*
 * Turns collider components and mesh data into Bullet shapes. Enabling a collider hands it to the
 * current PhysicsWorld and disabling takes it out; a non-null m_record marks it as registered in
 * between. The setters store a value and then call ShapeChanged, which tells the world about it if
 * the collider is registered. CreateShape builds a new shape from the stored fields with the world
 * scale worked into its dimensions, and mesh assets reach it as a PhysicsMesh checked by
 * FromArrays.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <btBulletCollisionCommon.h>

#include "platform/physics/physics_internal.h"
#include "platform/assets/asset_cache.h"
#include "platform/render/render_assets.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"

namespace Engine {

// --- meshes --------------------------------------------------------------------------------------

std::shared_ptr<const PhysicsMesh> PhysicsMesh::Box(glm::vec3 size) {
  glm::vec3 h = glm::abs(size) * 0.5f;
  auto mesh = std::make_shared<PhysicsMesh>();
  // The bits of i pick the sign on each axis: bit 0 for x, bit 1 for y, bit 2 for z. Vertex 5
  // (binary 101) is therefore (+x, -y, +z), and the index list below relies on this numbering.
  for (int i = 0; i < 8; ++i)
    mesh->vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Two triangles per face, wound outward.
  mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  return mesh;
}

// Both checks run before anything is built, because MeshCollider::CreateShape later looks vertices
// up by index without a range check. Empty arrays pass.
std::shared_ptr<const PhysicsMesh> PhysicsMesh::FromArrays(std::vector<glm::vec3> vertices,
                                                           std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0)
    throw ArgumentError("mesh index count " + std::to_string(indices.size()) + " is not a multiple of 3");
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= vertices.size())
      throw ArgumentError("mesh index " + std::to_string(i) + " names vertex " + std::to_string(indices[i]) +
                          " of " + std::to_string(vertices.size()));
  auto mesh = std::make_shared<PhysicsMesh>();
  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  return mesh;
}

namespace {

// Bullet's triangle shape keeps a pointer to its triangles: this shape owns them.
struct TriangleStore {
  std::unique_ptr<btTriangleMesh> triangles = std::make_unique<btTriangleMesh>();
};
// The order of the bases matters: TriangleStore is constructed first, so the triangles exist when
// the Bullet base builds its tree from them, and it is destroyed last, so they outlive that base.
class OwnedTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

// --- the base ------------------------------------------------------------------------------------

Collider::~Collider() = default;

void Collider::DescribeFields(FieldList<Collider>& f) {
  f.Field("m_center", &Collider::m_center);
  f.Field("m_isTrigger", &Collider::m_isTrigger);
}

void Collider::OnEnabled() {
  if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->AddCollider(*this);
}

// A collider that was not registered has nothing to remove.
void Collider::OnDisabled() {
  if (m_record == nullptr) return;
  if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->RemoveCollider(*this);
}

// An unregistered collider has no shape in the world to replace, so the setters then only store
// their value.
void Collider::ShapeChanged() {
  if (m_record != nullptr) PhysicsWorld::Current()->ColliderShapeChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged flag returns early and spares the world a rebuild.
  if (trigger == m_isTrigger) return;
  m_isTrigger = trigger;
  ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
  m_center = center;
  ShapeChanged();
}

// A registered collider answers from its record; otherwise the hierarchy is searched on each call.
Ref<Rigidbody> Collider::AttachedRigidbody() const {
  if (m_record != nullptr) return m_record->attached;
  return GetGameObject().GetComponentInParent<Rigidbody>();
}

// --- shapes --------------------------------------------------------------------------------------

void BoxCollider::DescribeFields(FieldList<BoxCollider>& f) {
  f.Inherit<Collider>();
  f.Field("m_size", &BoxCollider::m_size);
}

void BoxCollider::SetSize(glm::vec3 size) {
  m_size = glm::abs(size);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(glm::vec3 scale, bool) const {
  // Bullet takes half extents, and the floor of 1e-4 keeps a flat or zero-sized box from having no
  // thickness. For size 0.2 at scale 1 the half edge is 0.1 and the margin 0.02; from a half edge
  // of 0.2 upward the margin stays at 0.04.
  glm::vec3 half = glm::max(glm::abs(m_size * scale) * 0.5f, glm::vec3(1e-4f));
  auto shape = std::make_unique<btBoxShape>(PhysicsDetail::ToBt(half));
  // The default margin rounds small boxes away; keep it well inside the smallest half edge.
  shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return shape;
}

void SphereCollider::DescribeFields(FieldList<SphereCollider>& f) {
  f.Inherit<Collider>();
  f.Field("m_radius", &SphereCollider::m_radius);
}

void SphereCollider::SetRadius(float radius) {
  m_radius = std::abs(radius);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(glm::vec3 scale, bool) const {
  glm::vec3 s = glm::abs(scale);
  // A radius of 0.5 at scale (1, -3, 2) gives 1.5, since the scale's signs were dropped above. The
  // floor keeps a zero radius or scale from giving an empty sphere.
  float radius = std::max(std::abs(m_radius) * std::max({s.x, s.y, s.z}), 1e-4f);
  return std::make_unique<btSphereShape>(radius);
}

void MeshCollider::DescribeFields(FieldList<MeshCollider>& f) {
  f.Inherit<Collider>();
  f.Field("m_convex", &MeshCollider::m_convex);
  f.Field("m_mesh", &MeshCollider::m_mesh);
}

namespace {
// Any mesh the renderer can load ("Builtin/Sphere", an OBJ file): its triangles.
Result<std::shared_ptr<const PhysicsMesh>> ReadPhysicsMesh(const std::string& path) {
  Result<std::shared_ptr<Mesh>> mesh = RenderAssets::LoadMesh(path);
  if (!mesh) return mesh.AsFailure();
  std::vector<glm::vec3> positions;
  positions.reserve((*mesh)->Vertices().size());
  // Positions keep the renderer's vertex order, so its index list can be used unchanged.
  for (const Vertex& v : (*mesh)->Vertices()) positions.push_back(v.position);
  return PhysicsMesh::FromArrays(std::move(positions), (*mesh)->Indices());
}
}  // namespace

Result<std::shared_ptr<const PhysicsMesh>> AssetTraits<const PhysicsMesh>::Load(const std::string& path) {
  // Answered before the cache, so this name is not passed to RenderAssets as a path.
  if (path == "builtin:box") return PhysicsMesh::Box(glm::vec3(1.0f));
  static AssetCache<const PhysicsMesh> s_cache("physics mesh", ReadPhysicsMesh);
  return s_cache.Load(path);
}

void MeshCollider::SetMesh(std::shared_ptr<const PhysicsMesh> mesh) {
  m_mesh = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == m_convex) return;
  m_convex = convex;
  ShapeChanged();
}

// Returns null when there is no mesh or no vertices. The hull path uses vertices alone, so a mesh
// without indices still works when convex, while the triangle path needs at least one full
// triangle.
std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(glm::vec3 scale, bool forceConvex) const {
  if (m_mesh == nullptr || m_mesh->vertices.empty()) return nullptr;
  if (m_convex || forceConvex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false skips updating the bounds for each point; the single recalcLocalAabb call
    // after the loop does it once, and without it the hull would keep stale bounds.
    for (glm::vec3 v : m_mesh->vertices) hull->addPoint(PhysicsDetail::ToBt(v * scale), false);
    hull->recalcLocalAabb();
    return hull;
  }
  if (m_mesh->indices.size() < 3) return nullptr;
  auto triangles = std::make_unique<btTriangleMesh>();
  const auto& v = m_mesh->vertices;
  const auto& idx = m_mesh->indices;
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    triangles->addTriangle(PhysicsDetail::ToBt(v[idx[i]] * scale), PhysicsDetail::ToBt(v[idx[i + 1]] * scale),
                           PhysicsDetail::ToBt(v[idx[i + 2]] * scale));
  // All triangles must be added before this point, because the shape builds its tree in its
  // constructor. It also takes ownership of them.
  return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

}  // namespace Engine
