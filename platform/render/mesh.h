#pragma once
/// Triangle meshes: vertices with position, normal and texture coordinates, and an index list.
///
///   auto cube = Engine::Mesh::Cube();              // edge 1, centred on the origin
///   Engine::Result<std::shared_ptr<Engine::Mesh>> rock = Engine::Mesh::LoadObj("assets/Models/rock.obj");
///
/// Front faces wind counter-clockwise seen from outside (back faces are culled unless the
/// material is double-sided). The data lives in memory; the renderer uploads it on first use and
/// again after SetData, so meshes can be made with no GL context.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/result.h"

namespace Engine {

/// One vertex as the shaders read it (32 bytes, interleaved).
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

class Mesh;

class Mesh {
public:
  Mesh() = default;
  /// A mesh of the given triangles; indices past the vertex list are dropped with their triangle.
  Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::string name = {});
  ~Mesh();
  Mesh(const Mesh& other);  ///< Copies the data; the copy uploads on its own.
  Mesh& operator=(const Mesh&) = delete;

  /// Cube of edge `size`, centred on the origin; each face maps the whole texture.
  static std::shared_ptr<Mesh> Cube(float size = 1.0f);
  /// UV sphere of the given radius (diameter 1 by default) with `segments` around, `rings` down.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// Capped cylinder along y, centred on the origin (diameter 1, height 2 by default).
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  /// Capped cone along y, base at -height/2 and apex at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  /// Flat square in the xz plane facing +y, `size` on a side in `subdivisions` x `subdivisions`
  /// cells; u runs along +x and v along +z over the whole plane.
  static std::shared_ptr<Mesh> Plane(float size = 10.0f, int subdivisions = 10);
  /// Reads a Wavefront OBJ file (v, vt, vn, f; polygons are fanned into triangles; faces without
  /// normals get flat ones). Fails with "file:line: reason" on the first bad line.
  static Result<std::shared_ptr<Mesh>> LoadObj(const std::filesystem::path& file);

  /// A coarser stand-in: drawn instead of this mesh while its measured span (DetailSpan) covers
  /// fewer than `belowPixels` pixels across on screen.
  struct DetailLevel {
    float belowPixels;
    std::shared_ptr<const Mesh> mesh;
  };
  /// What the size on screen is measured on: `extent` mesh units across, times the largest scale
  /// of the model's axes named in `axes`. Unset (extent 0), the bounding sphere's diameter on every
  /// axis; a cylinder measures its round cross-section, so a long thin rail is judged by its
  /// thickness, which is where its outline is off the true circle.
  struct DetailSpan {
    float extent = 0.0f;
    glm::bvec3 axes{true, true, true};
  };
  /// Sets the stand-ins (any order) and what they are judged on. Sphere(), Cylinder() and Cone()
  /// give themselves stand-ins for small sizes on screen.
  void SetDetailLevels(std::vector<DetailLevel> levels, DetailSpan span);
  void SetDetailLevels(std::vector<DetailLevel> levels);
  const std::vector<DetailLevel>& DetailLevels() const { return m_detailLevels; }
  /// The span the stand-ins are judged on, its extent filled in.
  DetailSpan GetDetailSpan() const;
  /// The mesh to draw at a size on screen of `pixels` across: the stand-in with the smallest
  /// figure above it, else this mesh.
  const Mesh& ForScreenSize(float pixels) const;

  const std::vector<Vertex>& Vertices() const { return m_vertices; }
  const std::vector<uint32_t>& Indices() const { return m_indices; }
  /// Replaces the data; the renderer uploads it again before the next draw.
  void SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  /// Axis-aligned bounds in the mesh's own space (both zero for an empty mesh).
  glm::vec3 BoundsMin() const { return m_boundsMin; }
  glm::vec3 BoundsMax() const { return m_boundsMax; }
  /// Centre and radius of a sphere holding every vertex (used for culling).
  glm::vec3 BoundsCentre() const { return (m_boundsMin + m_boundsMax) * 0.5f; }
  float BoundsRadius() const { return m_boundsRadius; }

  /// Bumped by every change; the renderer re-uploads when it differs from what it uploaded.
  uint64_t Version() const { return m_version; }

  /// GL state of the upload, kept by the renderer (context id 0: not uploaded).
  struct GpuState {
    uint64_t context = 0;
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint64_t version = 0;
    int32_t indexCount = 0;
  };
  GpuState& Gpu() const { return m_gpu; }

private:
  void ComputeBounds();

  std::vector<Vertex> m_vertices;
  std::vector<uint32_t> m_indices;
  std::string m_name;
  glm::vec3 m_boundsMin{0.0f};
  glm::vec3 m_boundsMax{0.0f};
  float m_boundsRadius = 0.0f;
  std::vector<DetailLevel> m_detailLevels;  // increasing belowPixels
  DetailSpan m_detailSpan;
  uint64_t m_version = 1;
  mutable GpuState m_gpu;
};

}  // namespace Engine
