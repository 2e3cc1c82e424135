/*
 * Keeps, for each group, a vertex, index and face list of the cube sides that have no cube next to
 * them. Build records the cubes in a dense grid over the cells' bounding box and adds the open
 * faces; Remove and SetGroup then patch the lists through RemoveFace and AddFace. Three records
 * must agree after each change: the grid names the cube in a cell, a cube's faceSlot gives the
 * place of each of its faces in the group's list, and the face entry there points back to the cube
 * and side.
 */
#include "platform/render/cube_surface.h"

#include <glm/common.hpp>

#include <algorithm>

namespace Engine {
namespace {

struct SideFrame {
  glm::ivec3 step;
  glm::vec3 normal, u, v;  // u x v = normal, so u then v winds counter-clockwise seen from outside
};

// The same axes and corner order as Mesh::Cube(), so a face here is the box's face exactly.
constexpr SideFrame SIDE_FRAMES[CubeSurface::SIDES] = {
    {{1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// The Side value is the row number, so the table's rows must stay in the enum's order; otherwise a
// face would get another side's normal and the wrong neighbour would be tested.
const SideFrame& FrameOf(CubeSurface::Side side) { return SIDE_FRAMES[static_cast<size_t>(side)]; }

}  // namespace

glm::ivec3 CubeSurface::Neighbour(const glm::ivec3& cell, Side side) { return cell + FrameOf(side).step; }

// Cells run along x first, then y, then z: in a 3x3x3 box starting at (0, 0, 0), cell (1, 1, 1) is
// (1 * 3 + 1) * 3 + 1 = 13. Cells outside the box give -1, so the outer sides of border cubes
// count as open, and after an empty Build no cell is inside.
int64_t CubeSurface::GridIndex(const glm::ivec3& cell) const {
  const glm::ivec3 c = cell - m_min;
  if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= m_extent.x || c.y >= m_extent.y || c.z >= m_extent.z) return -1;
  return (static_cast<int64_t>(c.z) * m_extent.y + c.y) * m_extent.x + c.x;
}

int32_t CubeSurface::CubeAt(const glm::ivec3& cell) const {
  const int64_t i = GridIndex(cell);
  return i < 0 ? -1 : m_grid[static_cast<size_t>(i)];
}

bool CubeSurface::Contains(int32_t cube) const {
  return cube >= 0 && cube < CubeCount() && m_cubes[static_cast<size_t>(cube)].present;
}

size_t CubeSurface::FaceCount() const {
  size_t n = 0;
  for (const Group& g : m_groups) n += g.faces.size();
  return n;
}

// May grow m_groups and move its elements, so a Group reference taken earlier must not be used
// after this call. Group numbers skipped over get empty lists.
CubeSurface::Group& CubeSurface::GroupOf(uint16_t group) {
  if (group >= m_groups.size()) m_groups.resize(group + 1u);
  return m_groups[group];
}

void CubeSurface::Build(std::span<const glm::ivec3> cells, std::span<const uint16_t> groups, const Layout& layout) {
  m_layout = layout;
  m_cubes.clear();
  m_groups.clear();
  m_grid.clear();
  m_min = m_extent = glm::ivec3(0);
  const size_t n = std::min(cells.size(), groups.size());
  if (n == 0) return;
  glm::ivec3 lo = cells[0], hi = cells[0];
  for (size_t i = 0; i < n; ++i) {
    lo = glm::min(lo, cells[i]);
    hi = glm::max(hi, cells[i]);
  }
  m_min = lo;
  m_extent = hi - lo + 1;
  // The grid costs memory by the volume of the box, not by the number of cubes: two cubes at (0,
  // 0, 0) and (99, 99, 99) take a million entries.
  m_grid.assign(static_cast<size_t>(m_extent.x) * static_cast<size_t>(m_extent.y) * static_cast<size_t>(m_extent.z), -1);
  m_cubes.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Cube& c = m_cubes[i];
    c.cell = cells[i];
    c.group = groups[i];
    std::fill(std::begin(c.faceSlot), std::end(c.faceSlot), -1);
    int32_t& slot = m_grid[static_cast<size_t>(GridIndex(c.cell))];
    // A repeated cell finds the slot taken: the later cube stays out but keeps its entry, so cube
    // numbers still match the caller's lists.
    c.present = slot < 0;
    if (c.present) slot = static_cast<int32_t>(i);
    GroupOf(c.group);
  }
  // Needs the finished grid; adding faces in the loop above would also draw sides that touch a
  // cube not yet entered.
  for (size_t i = 0; i < n; ++i) {
    if (!m_cubes[i].present) continue;
    for (int s = 0; s < SIDES; ++s) {
      const Side side = static_cast<Side>(s);
      if (CubeAt(Neighbour(m_cubes[i].cell, side)) < 0) AddFace(static_cast<int32_t>(i), side);
    }
  }
  for (Group& g : m_groups) ++g.version;
}

// Appends without checking, so the side must not have a face yet. With pitch 0.16, size 0.144 and
// origin 0, the POS_X face of cell (1, 1, 1) lies at x = 0.16 + 0.072 = 0.232.
void CubeSurface::AddFace(int32_t cube, Side side) {
  Cube& c = m_cubes[static_cast<size_t>(cube)];
  Group& g = GroupOf(c.group);
  const SideFrame& f = FrameOf(side);
  const float h = m_layout.size * 0.5f;
  const glm::vec3 centre = m_layout.origin + glm::vec3(c.cell) * m_layout.pitch + f.normal * h;
  const glm::vec3 u = f.u * h, v = f.v * h;
  const uint32_t base = static_cast<uint32_t>(g.vertices.size());
  g.vertices.push_back({centre - u - v, f.normal, {0.0f, 0.0f}});
  g.vertices.push_back({centre + u - v, f.normal, {1.0f, 0.0f}});
  g.vertices.push_back({centre + u + v, f.normal, {1.0f, 1.0f}});
  g.vertices.push_back({centre - u + v, f.normal, {0.0f, 1.0f}});
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) g.indices.push_back(base + k);
  c.faceSlot[static_cast<size_t>(side)] = static_cast<int32_t>(g.faces.size());
  g.faces.push_back({cube, side});
  ++g.version;
}

// Takes constant time but does not keep the order of faces. Removing slot 1 of four faces copies
// vertices 12 to 15 over 4 to 7, then cuts four vertices and six indices off the ends.
void CubeSurface::RemoveFace(int32_t cube, Side side) {
  Cube& c = m_cubes[static_cast<size_t>(cube)];
  const int32_t slot = c.faceSlot[static_cast<size_t>(side)];
  if (slot < 0) return;
  Group& g = m_groups[c.group];
  // The group's last face takes the freed place; the index list keeps its pattern, so only its
  // tail goes.
  const size_t last = g.faces.size() - 1;
  if (static_cast<size_t>(slot) != last) {
    const Face moved = g.faces[last];
    g.faces[static_cast<size_t>(slot)] = moved;
    std::copy_n(g.vertices.begin() + static_cast<std::ptrdiff_t>(last * 4), 4,
                g.vertices.begin() + static_cast<std::ptrdiff_t>(slot) * 4);
    // The moved face may belong to any cube of the group, this one included; with a stale slot its
    // own later removal would take out a different face.
    m_cubes[static_cast<size_t>(moved.cube)].faceSlot[static_cast<size_t>(moved.side)] = slot;
  }
  g.faces.pop_back();
  g.vertices.resize(g.vertices.size() - 4);
  g.indices.resize(g.indices.size() - 6);
  c.faceSlot[static_cast<size_t>(side)] = -1;
  ++g.version;
}

bool CubeSurface::Remove(int32_t cube) {
  if (!Contains(cube)) return false;
  Cube& c = m_cubes[static_cast<size_t>(cube)];
  for (int s = 0; s < SIDES; ++s) RemoveFace(cube, static_cast<Side>(s));
  c.present = false;
  m_grid[static_cast<size_t>(GridIndex(c.cell))] = -1;
  // A neighbour had no face towards this cube while it was present, so AddFace cannot double one.
  // Taking the centre out of a full 3x3x3 block removes no faces and adds six, 54 becoming 60.
  for (int s = 0; s < SIDES; ++s) {
    const Side side = static_cast<Side>(s);
    const int32_t next = CubeAt(Neighbour(c.cell, side));
    if (next >= 0) AddFace(next, Opposite(side));
  }
  return true;
}

bool CubeSurface::SetGroup(int32_t cube, uint16_t group) {
  if (!Contains(cube)) return false;
  Cube& c = m_cubes[static_cast<size_t>(cube)];
  if (c.group == group) return true;
  // Which sides are open depends on the cells alone, so the neighbours stay as they are. The open
  // sides are noted first because RemoveFace clears their slots.
  bool had[SIDES];
  for (int s = 0; s < SIDES; ++s) {
    had[s] = c.faceSlot[s] >= 0;
    RemoveFace(cube, static_cast<Side>(s));
  }
  // Must sit between the two loops: RemoveFace and AddFace both find the list through c.group.
  c.group = group;
  for (int s = 0; s < SIDES; ++s)
    if (had[s]) AddFace(cube, static_cast<Side>(s));
  GroupOf(group);
  return true;
}

}  // namespace Engine
