#pragma once
/// The outer surface of a set of equal, axis-aligned cubes on a regular grid: for each group (a
/// material, say) the vertices and indices of the cube faces that do not touch a neighbouring
/// cube of the set, whatever the neighbour's group. Removing a cube patches the lists in place:
/// its faces go, and the faces of its neighbours that it covered come in.
///
///   Engine::CubeSurface surface;
///   surface.Build(cells, groups, {.pitch = 0.16f, .size = 0.144f});
///   surface.Remove(surface.CubeAt({1, 1, 1}));       // the centre of a 3x3x3 block: no change seen
///   mesh->SetData(surface.Vertices(0), surface.Indices(0));
///
/// Each face is four vertices (counter-clockwise seen from outside) and six indices; a face's
/// place in its group's list changes when another face of the group is removed.

#include "platform/render/mesh.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class CubeSurface {
public:
  /// The six faces of a cube, by the way their normal points.
  enum class Side : uint8_t { POS_X, NEG_X, POS_Y, NEG_Y, POS_Z, NEG_Z };
  static constexpr int SIDES = 6;

  /// Where the cubes lie: cube i is centred at origin + cells[i] * pitch with edge `size`.
  struct Layout {
    float pitch = 1.0f;               ///< Distance between neighbouring centres.
    float size = 1.0f;                ///< Edge of each cube (at most the pitch).
    glm::vec3 origin{0.0f};           ///< Centre of cell (0, 0, 0).
  };

  /// One face: the cube (its index in Build's lists) and the side.
  struct Face {
    int32_t cube;
    Side side;
    bool operator==(const Face&) const = default;
  };

  /// Starts over with cube i at cells[i] in group groups[i] (groups from 0; `cells` and `groups`
  /// of equal length; a cell given twice keeps its first cube, the others count as removed).
  void Build(std::span<const glm::ivec3> cells, std::span<const uint16_t> groups, const Layout& layout);
  /// Takes cube `cube` out (an index of Build's lists). False when it was out already or unknown.
  bool Remove(int32_t cube);
  /// Moves a cube's faces to another group (a material change); false for a cube that is out.
  bool SetGroup(int32_t cube, uint16_t group);

  /// The cube at a cell, or -1.
  int32_t CubeAt(const glm::ivec3& cell) const;
  /// True while cube `cube` is part of the surface.
  bool Contains(int32_t cube) const;
  int32_t CubeCount() const { return static_cast<int32_t>(m_cubes.size()); }
  /// Groups with lists (one past the highest group seen).
  int GroupCount() const { return static_cast<int>(m_groups.size()); }

  const std::vector<Vertex>& Vertices(int group) const { return m_groups[static_cast<size_t>(group)].vertices; }
  const std::vector<uint32_t>& Indices(int group) const { return m_groups[static_cast<size_t>(group)].indices; }
  /// The faces of a group, in the order of its lists (face k is vertices 4k..4k+3).
  const std::vector<Face>& Faces(int group) const { return m_groups[static_cast<size_t>(group)].faces; }
  /// Bumped whenever the group's lists change.
  uint64_t Version(int group) const { return m_groups[static_cast<size_t>(group)].version; }
  /// Faces over all groups.
  size_t FaceCount() const;

  /// The cell next to `cell` across `side`.
  static glm::ivec3 Neighbour(const glm::ivec3& cell, Side side);
  static Side Opposite(Side side) { return static_cast<Side>(static_cast<uint8_t>(side) ^ 1u); }

private:
  struct Cube {
    glm::ivec3 cell;
    uint16_t group;
    bool present;
    int32_t faceSlot[SIDES];  // index in the group's face list, -1 when the side touches a neighbour
  };
  struct Group {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Face> faces;
    uint64_t version = 1;
  };

  int64_t GridIndex(const glm::ivec3& cell) const;
  Group& GroupOf(uint16_t group);
  void AddFace(int32_t cube, Side side);
  void RemoveFace(int32_t cube, Side side);

  Layout m_layout;
  std::vector<Cube> m_cubes;
  std::vector<Group> m_groups;
  glm::ivec3 m_min{0}, m_extent{0};
  std::vector<int32_t> m_grid;  // cube index per cell of the bounding box, -1 for none
};

}  // namespace Engine
