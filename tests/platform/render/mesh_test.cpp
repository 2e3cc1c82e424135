/*
 * Checks mesh geometry from three sources: generated solids, raw vertex and index lists, and OBJ
 * text. The solids share one table-driven loop that tests winding, normals and bounds triangle by
 * triangle. OBJ cases go through a fixture that writes the text to a temporary file, which the
 * loader then reads back, so both parsed geometry and error messages are checked from real files.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>

namespace Engine {
namespace {

struct MeshCase {
  const char* name;
  std::shared_ptr<Mesh> mesh;
  glm::vec3 min, max;
};

// Every generated solid: valid indices, unit normals, and triangles wound counter-clockwise as
// seen from outside (back-face culling would otherwise eat the visible side).
TEST(Mesh, GeneratedSolidsAreClosedOutwardAndSized) {
  const MeshCase cases[] = {
      {"cube", Mesh::Cube(1.0f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"sphere", Mesh::Sphere(0.5f, 12, 8), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 12), {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {"cone", Mesh::Cone(0.5f, 1.0f, 12), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"plane", Mesh::Plane(10.0f, 4), {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
  };
  for (const MeshCase& c : cases) {
    const auto& v = c.mesh->Vertices();
    const auto& idx = c.mesh->Indices();
    ASSERT_FALSE(idx.empty()) << c.name;
    ASSERT_EQ(idx.size() % 3, 0u) << c.name;
    for (const Vertex& vertex : v) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f) << c.name;
    int wrong = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
      // Fatal, because the lines below index the vertex list with these values.
      ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size()) << c.name;
      const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
      const glm::vec3 face = glm::cross(b - a, d - a);
      // The cross product's length is twice the triangle's area; near zero it has no usable
      // direction, and the winding tests below would mean nothing.
      ASSERT_GT(glm::length(face), 1e-7f) << c.name << ": degenerate triangle " << i / 3;
      const glm::vec3 normals = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
      // Points from the middle of the bounds to the triangle's centroid. The closed solids here
      // are convex around that middle, so this must agree with the face direction.
      const glm::vec3 outward = (a + b + d) / 3.0f - c.mesh->BoundsCentre();
      if (glm::dot(face, normals) <= 0.0f) ++wrong;
      // The plane is left out because its centre lies in its own surface: `outward` has y = 0
      // while the face points along y, so the dot product is 0 and every triangle would count as
      // wrong.
      if (std::string(c.name) != "plane" && glm::dot(face, outward) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.mesh->BoundsMin()[k], c.min[k], 1e-4f) << c.name;
      EXPECT_NEAR(c.mesh->BoundsMax()[k], c.max[k], 1e-4f) << c.name;
    }
    for (const Vertex& vertex : v) {
      EXPECT_LE(glm::length(vertex.position - c.mesh->BoundsCentre()), c.mesh->BoundsRadius() + 1e-5f) << c.name;
    }
  }
}

TEST(Mesh, SetDataDropsTrianglesWithBadIndicesAndBumpsVersion) {
  Mesh mesh;
  const uint64_t before = mesh.Version();
  // Three vertices and eight indices: 0, 1, 2 is kept, 0, 1, 7 goes because 7 is past the last
  // vertex, and the trailing 2, 1 is no whole triangle.
  mesh.SetData({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 2, 0, 1, 7, 2, 1});
  EXPECT_EQ(mesh.Indices(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_NE(mesh.Version(), before);
}

class ObjFile : public ::testing::Test {
protected:
  // The name depends on the seed and the running test, so a second call in one test overwrites the
  // first file, and TearDown has a single path to remove.
  std::filesystem::path Write(const std::string& text) {
    m_path = std::filesystem::temp_directory_path() /
             ("mesh_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".obj");
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // loader opens it.
    std::ofstream(m_path) << text;
    return m_path;
  }
  void TearDown() override { std::filesystem::remove(m_path); }
  std::filesystem::path m_path;
};

TEST_F(ObjFile, ReadsPolygonsWithRelativeIndicesAndFlatNormals) {
  // Negative indices count back from the latest entry: with four vertices, -4 is the first and -1
  // the last. The file gives no normals, so +y must come from the corner order: (0,0,1) x (1,0,1)
  // = (0,1,0).
  const auto path = Write(
      "# a unit square facing +y\n"
      "v 0 0 0\nv 0 0 1\nv 1 0 1\nv 1 0 0\n"
      "vt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\n"
      "f -4/-4 -3/-3 -2/-2 -1/-1\n");
  Result<std::shared_ptr<Mesh>> r = Mesh::LoadObj(path);
  ASSERT_TRUE(r) << r.Error();
  // The four-cornered face becomes two triangles of three indices each.
  EXPECT_EQ(r.Value()->Indices().size(), 6u);
  for (const Vertex& v : r.Value()->Vertices()) {
    EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
  }
  EXPECT_FLOAT_EQ(r.Value()->BoundsMax().x, 1.0f);
}

// Line numbers in the messages start at 1. A file without faces has no single line at fault, so
// that case expects just the reason beside the path.
TEST_F(ObjFile, BadFilesNameTheFileAndLine) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"v 0 0 0\nv 1 0\n", ":2: expected three numbers"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", ":4: face corner '4' refers to a missing vertex"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", ":3: a face needs at least three corners"},
      {"v 0 0 0\nf 1/x 1 1\n", ":2: bad face corner '1/x'"},
      {"v 0 0 0\n", "no faces"},
  };
  for (const auto& c : cases) {
    const auto path = Write(c.text);
    Result<std::shared_ptr<Mesh>> r = Mesh::LoadObj(path);
    EXPECT_FALSE(r) << c.text;
    EXPECT_NE(r.Error().find(path.string()), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find(c.expected), std::string::npos) << r.Error();
  }
  Result<std::shared_ptr<Mesh>> missing = Mesh::LoadObj("/nonexistent/rock.obj");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Error().find("/nonexistent/rock.obj"), std::string::npos);
}

}  // namespace
}  // namespace Engine
