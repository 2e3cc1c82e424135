/*
 * Draws the child cubes of an object as shared surfaces, one mesh per material and colour, instead
 * of one by one. Build gathers the cubes that fit a common grid, Refresh drops or regroups those
 * that changed, and Submit uploads changed meshes and draws them. A cube has the same index in
 * m_members, in m_surface and in its renderer's m_formCube; -1 there means it draws on its own.
 */
#include "platform/render/cube_form_renderer.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

std::vector<CubeFormRenderer*> s_enabled;  // emptied as components go; nothing to reset

// The unit box of Mesh::Cube(): what a cube of a form must draw.
bool IsUnitBox(const Mesh& mesh) {
  // Four vertices for each of six faces make 24, and two triangles per face make 36 indices. Only
  // these counts and the exact bounds are compared, not the vertices themselves.
  return mesh.Vertices().size() == 24 && mesh.Indices().size() == 36 && mesh.BoundsMin() == glm::vec3(-0.5f) &&
         mesh.BoundsMax() == glm::vec3(0.5f);
}

// q and -q are the same rotation, hence the inner abs. For a unit quaternion w is the cosine of
// half the angle, so the limit lets through turns of up to about half a degree.
bool Unrotated(const Transform& t) {
  const glm::quat q = t.LocalRotation();
  return std::abs(std::abs(q.w) - 1.0f) < 1e-5f;
}

}  // namespace

const std::vector<CubeFormRenderer*>& CubeFormRenderer::AllEnabled() { return s_enabled; }

void CubeFormRenderer::OnEnabled() {
  if (m_listIndex < 0) {
    m_listIndex = static_cast<int32_t>(s_enabled.size());
    s_enabled.push_back(this);
  }
  // The cubes' renderers may be enabled after this one (children are made active after their
  // parent), so the form is gathered when it is first drawn.
  m_built = false;
}

void CubeFormRenderer::OnDisabled() {
  Forget();
  Unlist();
}

void CubeFormRenderer::OnDestroyed() {
  Forget();
  Unlist();
}

// Removes in constant time by moving the last entry into the gap, so list order is not kept:
// taking A from A, B, C leaves C, B. The index is set to -1 last because the moved entry may be
// this one.
void CubeFormRenderer::Unlist() {
  if (m_listIndex < 0) return;
  CubeFormRenderer* last = s_enabled.back();
  s_enabled[static_cast<size_t>(m_listIndex)] = last;
  last->m_listIndex = m_listIndex;
  s_enabled.pop_back();
  m_listIndex = -1;
}

void CubeFormRenderer::Forget() {
  for (const Member& m : m_members)
    if (MeshRenderer* r = m.renderer.Get()) r->m_formCube = -1;
  m_members.clear();
  m_surface = {};
  m_present = 0;
  m_built = false;
}

// Groups are only appended between builds, so an index already given to the surface stays valid. A
// new group's mesh stays empty until Submit fills it.
uint16_t CubeFormRenderer::GroupFor(const std::shared_ptr<Material>& material, const glm::vec4& colour) {
  for (size_t g = 0; g < m_groups.size(); ++g)
    if (m_groups[g].material == material && m_groups[g].colour == colour) return static_cast<uint16_t>(g);
  Group& g = m_groups.emplace_back();
  g.material = material;
  g.colour = colour;
  g.mesh = std::make_shared<Mesh>();
  g.mesh->SetName(GetGameObject().Name() + " surface");
  return static_cast<uint16_t>(m_groups.size() - 1);
}

void CubeFormRenderer::Build() {
  Forget();
  // Set after Forget, which clears it, and before the early return below, so a form without usable
  // cubes is not gathered again on every draw.
  m_built = true;
  m_groups.clear();
  const Transform& self = GetTransform();
  // The cubes: unrotated unit boxes of one uniform scale. The grid's pitch is the smallest
  // distance between two of their centres along an axis.
  std::vector<MeshRenderer*> cubes;
  float size = -1.0f;
  for (const Transform* child : self.Children()) {
    auto r = child->Owner().GetComponent<MeshRenderer>();
    if (!r || !r->IsActiveAndEnabled() || !r->m_mesh || !r->m_material || r->m_material->Transparent()) continue;
    if (!IsUnitBox(*r->m_mesh) || !Unrotated(*child)) continue;
    const glm::vec3 s = child->LocalScale();
    if (std::abs(s.x - s.y) > 1e-6f || std::abs(s.x - s.z) > 1e-6f || s.x <= 0.0f) continue;
    // The first child that qualifies fixes the size; cubes of another size stay out of the form.
    if (size < 0.0f) size = s.x;
    if (std::abs(s.x - size) > 1e-6f) continue;
    cubes.push_back(&*r);
  }
  if (cubes.empty()) return;
  float pitch = 0.0f;
  // Sorting the centres along an axis puts neighbouring layers side by side. Gaps up to half a
  // cube count as the same layer: with size 0.9 and centres at 0, 1, 1 and 3 the gaps are 1, 0 and
  // 2, giving pitch 1. A pitch clearly below the cube size would make cubes overlap, so the size
  // replaces it.
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<float> at;
    at.reserve(cubes.size());
    for (const MeshRenderer* r : cubes) at.push_back(r->GetTransform().LocalPosition()[axis]);
    std::sort(at.begin(), at.end());
    for (size_t i = 1; i < at.size(); ++i) {
      const float d = at[i] - at[i - 1];
      if (d > size * 0.5f && (pitch == 0.0f || d < pitch)) pitch = d;
    }
  }
  if (pitch == 0.0f || pitch < size * 0.999f) pitch = size;  // a single cube or a lone row
  const glm::vec3 origin = cubes[0]->GetTransform().LocalPosition();
  const float tolerance = pitch * 0.01f;

  std::vector<glm::ivec3> cells;
  std::vector<uint16_t> groups;
  for (MeshRenderer* r : cubes) {
    // Cells count from the first cube and can be negative. With pitch 1, an offset of 2.005 lands
    // in cell 2, while 2.02 is beyond the 1% tolerance and is skipped before anything is appended,
    // which keeps the three lists in step.
    const glm::vec3 p = (r->GetTransform().LocalPosition() - origin) / pitch;
    const glm::vec3 rounded = glm::round(p);
    if (glm::length(p - rounded) * pitch > tolerance) continue;  // off the grid: drawn on its own
    r->m_formCube = static_cast<int32_t>(m_members.size());
    m_members.push_back({Ref<MeshRenderer>(r), r->m_material.get(), r->GetColor()});
    cells.push_back(glm::ivec3(rounded));
    groups.push_back(GroupFor(r->m_material, r->GetColor()));
  }
  m_surface.Build(cells, groups, {.pitch = pitch, .size = size, .origin = origin});
  m_present = 0;
  for (int32_t i = 0; i < m_surface.CubeCount(); ++i) {
    if (m_surface.Contains(i)) {
      ++m_present;
    } else if (MeshRenderer* r = m_members[static_cast<size_t>(i)].renderer.Get()) {
      r->m_formCube = -1;  // a second cube in one cell draws on its own
    }
  }
}

// Remove fails for a cube that has already left, so m_present drops once per cube. The member slot
// stays, because erasing it would shift the indices of the cubes after it.
void CubeFormRenderer::Leave(int32_t cube) {
  if (!m_surface.Remove(cube)) return;
  --m_present;
  if (MeshRenderer* r = m_members[static_cast<size_t>(cube)].renderer.Get()) r->m_formCube = -1;
}

bool CubeFormRenderer::Release(const MeshRenderer& cube) {
  const int32_t i = cube.m_formCube;
  // An index alone proves nothing, since another form numbers its cubes from 0 too; the slot must
  // hold this very renderer.
  if (i < 0 || static_cast<size_t>(i) >= m_members.size() || m_members[static_cast<size_t>(i)].renderer != &cube)
    return false;
  Leave(i);
  return true;
}

// Checks the cubes still in the surface. Position, rotation and scale are read only in Build, and
// a cube that left does not rejoin before the next build.
void CubeFormRenderer::Refresh() {
  if (!m_built) Build();
  const Transform* self = &GetTransform();
  for (int32_t i = 0; i < static_cast<int32_t>(m_members.size()); ++i) {
    if (!m_surface.Contains(i)) continue;
    Member& m = m_members[static_cast<size_t>(i)];
    MeshRenderer* r = m.renderer.Get();
    if (r == nullptr || !r->IsActiveAndEnabled() || r->GetTransform().Parent() != self || !r->m_material ||
        r->m_material->Transparent() || r->m_mesh == nullptr || !IsUnitBox(*r->m_mesh)) {
      Leave(i);
      continue;
    }
    if (r->m_material.get() != m.material || r->GetColor() != m.colour) {
      m.material = r->m_material.get();
      m.colour = r->GetColor();
      m_surface.SetGroup(i, GroupFor(r->m_material, m.colour));
    }
  }
}

void CubeFormRenderer::Submit(Renderer& renderer) {
  if (!m_built) Refresh();
  // The surface is in this object's local space, so moving the whole form changes only the matrix
  // and uploads nothing.
  const glm::mat4& model = GetTransform().LocalToWorld();
  for (int g = 0; g < m_surface.GroupCount() && g < static_cast<int>(m_groups.size()); ++g) {
    Group& group = m_groups[static_cast<size_t>(g)];
    if (m_surface.Faces(g).empty()) continue;
    // Each group remembers the surface version it last uploaded, so recolouring one cube leaves
    // the meshes of groups with an unchanged version alone.
    if (group.uploaded != m_surface.Version(g)) {
      group.mesh->SetData(m_surface.Vertices(g), m_surface.Indices(g));
      group.uploaded = m_surface.Version(g);
    }
    renderer.Submit(*group.mesh, *group.material, model, group.colour);
  }
}

}  // namespace Engine
