#include "platform/render/cube_surface.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace Engine {
namespace {

using Side = CubeSurface::Side;

// A face as (cell, side), comparable.
using CellFace = std::tuple<int, int, int, int>;

constexpr CubeSurface::Layout LAYOUT{.pitch = 0.16f, .size = 0.144f, .origin = {1.0f, 2.0f, 3.0f}};

struct Block {
  std::vector<glm::ivec3> cells;
  std::vector<uint16_t> groups;
};

// An n x n x n block; cubes with x below `splitX` are in group 1, the others in group 0.
Block Cube3(int splitX = -1) {
  Block b;
  for (int z = 0; z < 3; ++z)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        b.cells.push_back({x, y, z});
        b.groups.push_back(x < splitX ? 1 : 0);
      }
  return b;
}

// What the surface must hold, worked out from scratch: per group, every side of a remaining cube
// whose neighbour cell holds no remaining cube.
std::map<int, std::set<CellFace>> ExpectedFaces(const Block& b, const std::set<int>& removed,
                                                const std::map<int, uint16_t>& regrouped = {}) {
  std::set<std::tuple<int, int, int>> present;
  for (size_t i = 0; i < b.cells.size(); ++i)
    if (!removed.count(static_cast<int>(i))) present.insert({b.cells[i].x, b.cells[i].y, b.cells[i].z});
  std::map<int, std::set<CellFace>> faces;
  for (size_t i = 0; i < b.cells.size(); ++i) {
    if (removed.count(static_cast<int>(i))) continue;
    const auto it = regrouped.find(static_cast<int>(i));
    const int group = it != regrouped.end() ? it->second : b.groups[i];
    for (int s = 0; s < CubeSurface::SIDES; ++s) {
      const glm::ivec3 n = CubeSurface::Neighbour(b.cells[i], static_cast<Side>(s));
      if (!present.count({n.x, n.y, n.z})) faces[group].insert({b.cells[i].x, b.cells[i].y, b.cells[i].z, s});
    }
  }
  return faces;
}

// The surface's faces of each group, checked against its vertex and index lists on the way: four
// vertices per face on the right plane of the right cube with the side's normal, wound outward,
// and indices 4k..4k+3 for face k.
std::map<int, std::set<CellFace>> ActualFaces(const CubeSurface& surface, const Block& b) {
  std::map<int, std::set<CellFace>> faces;
  for (int g = 0; g < surface.GroupCount(); ++g) {
    const auto& list = surface.Faces(g);
    const auto& v = surface.Vertices(g);
    const auto& idx = surface.Indices(g);
    EXPECT_EQ(v.size(), list.size() * 4) << "group " << g;
    EXPECT_EQ(idx.size(), list.size() * 6) << "group " << g;
    for (size_t k = 0; k < list.size() && k * 4 + 3 < v.size() && k * 6 + 5 < idx.size(); ++k) {
      const glm::ivec3 cell = b.cells[static_cast<size_t>(list[k].cube)];
      const int s = static_cast<int>(list[k].side);
      const glm::vec3 normal(CubeSurface::Neighbour({0, 0, 0}, list[k].side));
      const glm::vec3 centre = LAYOUT.origin + glm::vec3(cell) * LAYOUT.pitch;
      glm::vec3 mean(0.0f);
      for (size_t c = 0; c < 4; ++c) {
        const Vertex& vertex = v[k * 4 + c];
        EXPECT_EQ(vertex.normal, normal);
        EXPECT_NEAR(glm::dot(vertex.position - centre, normal), LAYOUT.size * 0.5f, 1e-5f);
        const glm::vec3 d = glm::abs(vertex.position - centre);
        EXPECT_NEAR(std::max({d.x, d.y, d.z}), LAYOUT.size * 0.5f, 1e-5f);
        mean += vertex.position * 0.25f;
      }
      EXPECT_LT(glm::length(mean - (centre + normal * LAYOUT.size * 0.5f)), 1e-5f);
      for (size_t t = 0; t < 6; ++t) EXPECT_EQ(idx[k * 6 + t] / 4, k);
      const glm::vec3 a = v[idx[k * 6]].position, p = v[idx[k * 6 + 1]].position, q = v[idx[k * 6 + 2]].position;
      EXPECT_GT(glm::dot(glm::cross(p - a, q - a), normal), 0.0f) << "face wound inward";
      EXPECT_TRUE(faces[g].insert({cell.x, cell.y, cell.z, s}).second) << "face twice";
    }
  }
  for (auto it = faces.begin(); it != faces.end();) it = it->second.empty() ? faces.erase(it) : std::next(it);
  return faces;
}

TEST(CubeSurface, HoldsExactlyTheExposedFacesAfterEachRemoval) {
  struct Case {
    const char* name;
    int splitX;                          // -1: one material
    std::vector<glm::ivec3> removals;    // in order; a cell may come twice
    size_t faces;                        // faces over all groups at the end
  };
  const Case cases[] = {
      {"whole block", -1, {}, 54},
      {"centre cube", -1, {{1, 1, 1}}, 60},                       // the six walls of the hollow
      {"corner", -1, {{0, 0, 0}}, 54},                            // three faces go, three come
      {"edge then centre", -1, {{1, 0, 0}, {1, 1, 1}}, 62},
      {"a cube removed twice", -1, {{2, 1, 0}, {2, 1, 0}}, 56},
      {"two materials", 1, {}, 54},
      {"two materials, cube on the border", 1, {{1, 1, 0}, {0, 1, 1}}, 62},
      {"everything", -1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Block b = Cube3(c.splitX);
    CubeSurface surface;
    surface.Build(b.cells, b.groups, LAYOUT);
    std::set<int> removed;
    std::vector<glm::ivec3> removals = c.removals;
    if (std::string(c.name) == "everything") removals = b.cells;
    for (const glm::ivec3& cell : removals) {
      const int cube = static_cast<int>(std::find(b.cells.begin(), b.cells.end(), cell) - b.cells.begin());
      EXPECT_EQ(surface.Remove(cube), removed.insert(cube).second);
      EXPECT_EQ(surface.CubeAt(cell), -1);
      ASSERT_EQ(ActualFaces(surface, b), ExpectedFaces(b, removed));
    }
    EXPECT_EQ(ActualFaces(surface, b), ExpectedFaces(b, removed));
    EXPECT_EQ(surface.FaceCount(), c.faces);
  }
}

TEST(CubeSurface, MaterialChangeMovesFacesAndKeepsTheRest) {
  const Block b = Cube3();
  CubeSurface surface;
  surface.Build(b.cells, b.groups, LAYOUT);
  const int corner = surface.CubeAt({2, 2, 2}), centre = surface.CubeAt({1, 1, 1});
  std::map<int, uint16_t> regrouped{{corner, 3}, {centre, 3}};
  ASSERT_TRUE(surface.SetGroup(corner, 3));
  ASSERT_TRUE(surface.SetGroup(centre, 3));
  EXPECT_EQ(ActualFaces(surface, b), ExpectedFaces(b, {}, regrouped));
  EXPECT_EQ(surface.Faces(3).size(), 3u);  // the corner's three; the centre shows none
  // Removing a regrouped cube exposes its neighbours in their own groups.
  ASSERT_TRUE(surface.Remove(corner));
  regrouped.erase(corner);
  EXPECT_EQ(ActualFaces(surface, b), ExpectedFaces(b, {corner}, regrouped));
  EXPECT_FALSE(surface.SetGroup(corner, 0));
}

TEST(CubeSurface, SecondCubeInACellAndUnknownIndicesAreLeftOut) {
  const std::vector<glm::ivec3> cells{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
  const std::vector<uint16_t> groups{0, 0, 0};
  CubeSurface surface;
  surface.Build(cells, groups, LAYOUT);
  EXPECT_TRUE(surface.Contains(0));
  EXPECT_FALSE(surface.Contains(1));
  EXPECT_EQ(surface.FaceCount(), 10u);
  EXPECT_FALSE(surface.Remove(1));
  EXPECT_FALSE(surface.Remove(7));
  EXPECT_FALSE(surface.Remove(-1));
}

}  // namespace
}  // namespace Engine
