#include "platform/render/mesh.h"

#include "platform/render/gpu_resources.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float TAU = glm::two_pi<float>();

// The order of the corners decides which way the triangle faces: counter-clockwise seen from its
// front.
void AddTriangle(std::vector<uint32_t>& indices, size_t a, size_t b, size_t c) {
  indices.push_back(static_cast<uint32_t>(a));
  indices.push_back(static_cast<uint32_t>(b));
  indices.push_back(static_cast<uint32_t>(c));
}

// A disc of `segments` triangles around a centre at height y, facing +y or -y.
void AddCap(std::vector<Vertex>& v, std::vector<uint32_t>& idx, float radius, float y, bool up, int segments) {
  const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
  // The lists may already hold other parts, so the cap's indices count from here. The rim's first
  // point is stored again at the end, which lets b = a + 1 work for the last segment without
  // wrapping round.
  const size_t centre = v.size();
  v.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float phi = TAU * s / segments;
    const float c = std::cos(phi), sn = std::sin(phi);
    v.push_back({{radius * c, y, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
  }
  for (int s = 0; s < segments; ++s) {
    const size_t a = centre + 1 + s, b = a + 1;
    // Growing phi runs from +x towards +z, which is clockwise seen from above, so the upper cap
    // takes its rim points in reverse.
    if (up) AddTriangle(idx, centre, b, a);
    else AddTriangle(idx, centre, a, b);
  }
}

}  // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::string name)
    : m_name(std::move(name)) {
  SetData(std::move(vertices), std::move(indices));
}

// The GL names stay with the source; if both meshes held them, both destructors would queue the
// same names. Detail levels are not copied either, so ForScreenSize on a copy returns the copy
// itself until levels are set.
Mesh::Mesh(const Mesh& other)
    : m_vertices(other.m_vertices), m_indices(other.m_indices), m_name(other.m_name),
      m_boundsMin(other.m_boundsMin), m_boundsMax(other.m_boundsMax),
      m_boundsRadius(other.m_boundsRadius) {}

// Queues instead of deleting because another context, or none, may be current when the mesh goes.
Mesh::~Mesh() {
  Gpu::QueueDelete(m_gpu.context, Gpu::NameKind::VERTEX_ARRAY, m_gpu.vertexArray);
  Gpu::QueueDelete(m_gpu.context, Gpu::NameKind::BUFFER, m_gpu.vertexBuffer);
  Gpu::QueueDelete(m_gpu.context, Gpu::NameKind::BUFFER, m_gpu.indexBuffer);
}

// A triangle with an index out of range is dropped whole, and one or two indices left over at the
// end are ignored. With four vertices, {0, 1, 2, 0, 2, 4, 1} keeps only 0, 1, 2.
void Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  m_vertices = std::move(vertices);
  const size_t n = m_vertices.size();
  m_indices.clear();
  m_indices.reserve(indices.size());
  // Written as i + 2 < size because size - 2 would wrap round to a huge number for an empty list.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n) {
      m_indices.insert(m_indices.end(), indices.begin() + i, indices.begin() + i + 3);
    }
  }
  ComputeBounds();
  ++m_version;
}

// Counts all vertices, also those no triangle uses. The radius needs a second pass, since its
// centre is known only once the box is complete; comparing squared distances leaves a single
// square root.
void Mesh::ComputeBounds() {
  if (m_vertices.empty()) {
    m_boundsMin = m_boundsMax = glm::vec3(0.0f);
    m_boundsRadius = 0.0f;
    return;
  }
  m_boundsMin = m_boundsMax = m_vertices[0].position;
  for (const Vertex& v : m_vertices) {
    m_boundsMin = glm::min(m_boundsMin, v.position);
    m_boundsMax = glm::max(m_boundsMax, v.position);
  }
  const glm::vec3 centre = BoundsCentre();
  float r2 = 0.0f;
  for (const Vertex& v : m_vertices) {
    const glm::vec3 d = v.position - centre;
    r2 = std::max(r2, glm::dot(d, d));
  }
  m_boundsRadius = std::sqrt(r2);
}

// Each face has its own four corners, 24 vertices in all, because a shared corner would need three
// normals. CubeSurface repeats these axes and this corner order, so a change here must be made
// there too.
std::shared_ptr<Mesh> Mesh::Cube(float size) {
  struct Face { glm::vec3 n, u, v; };
  // cross(u, v) == n keeps every face counter-clockwise seen from outside.
  static constexpr Face FACES[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  const float h = size * 0.5f;
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  for (const Face& f : FACES) {
    const size_t base = v.size();
    const glm::vec3 c = f.n * h, u = f.u * h, w = f.v * h;
    v.push_back({c - u - w, f.n, {0, 0}});
    v.push_back({c + u - w, f.n, {1, 0}});
    v.push_back({c + u + w, f.n, {1, 1}});
    v.push_back({c - u + w, f.n, {0, 1}});
    AddTriangle(idx, base, base + 1, base + 2);
    AddTriangle(idx, base, base + 2, base + 3);
  }
  return std::make_shared<Mesh>(std::move(v), std::move(idx), "Cube");
}

namespace {
// A bullet is about 10 pixels across: there an 8-sided outline is off the true circle by under
// half a pixel, as a 12-sided one is up to 28 pixels and a 16-sided one up to 56. `make` builds the
// mesh with so many sides.
template <typename Make>
void GiveRoundStandIns(Mesh& mesh, Make make, Mesh::DetailSpan span) {
  mesh.SetDetailLevels({{14.0f, make(8)}, {28.0f, make(12)}, {56.0f, make(16)}}, span);
}
// A cylinder's or cone's outline is judged on its round cross-section (x and z), whatever its
// length along y.
Mesh::DetailSpan CrossSection(float radius) { return {2.0f * radius, glm::bvec3(true, false, true)}; }
}  // namespace

// Rings run from the +y pole down to the -y pole. The first column of each ring is stored again at
// its end, so u can reach 1 there instead of jumping back to 0. With 8 segments and 6 rings that
// makes 9 * 7 = 63 vertices and 80 triangles.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    const float theta = glm::pi<float>() * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const float phi = TAU * s / segments;
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      v.push_back({n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings}});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // a and b lie on the upper ring, d and c below them: with 8 segments a row is 9 long, so r =
      // 1, s = 2 gives 11, 12, 20 and 21.
      const size_t a = r * row + s, b = a + 1, d = a + row, c = d + 1;
      if (r > 0) AddTriangle(idx, a, b, d);              // the top row's upper triangles are points
      if (r < rings - 1) AddTriangle(idx, b, c, d);      // and so are the bottom row's lower ones
    }
  }
  auto sphere = std::make_shared<Mesh>(std::move(v), std::move(idx), "Sphere");
  // Rings two thirds of the sides, rounded up: 6, 8 and 11.
  if (segments > 16 && rings > 11)
    GiveRoundStandIns(*sphere, [&](int sides) { return Sphere(radius, sides, (2 * sides + 2) / 3); }, {});
  return sphere;
}

void Mesh::SetDetailLevels(std::vector<DetailLevel> levels, DetailSpan span) {
  // ForScreenSize dereferences the mesh of a level without a check, so empty ones must go here.
  std::erase_if(levels, [](const DetailLevel& l) { return l.mesh == nullptr; });
  // Ascending order matters: ForScreenSize takes the first level whose limit is above the size.
  std::sort(levels.begin(), levels.end(),
            [](const DetailLevel& a, const DetailLevel& b) { return a.belowPixels < b.belowPixels; });
  m_detailLevels = std::move(levels);
  m_detailSpan = span;
}

void Mesh::SetDetailLevels(std::vector<DetailLevel> levels) { SetDetailLevels(std::move(levels), DetailSpan{}); }

// An extent of zero or less stands for the diameter of the bounding sphere, worked out on each
// call so that it follows later SetData calls.
Mesh::DetailSpan Mesh::GetDetailSpan() const {
  DetailSpan span = m_detailSpan;
  if (span.extent <= 0.0f) span.extent = 2.0f * m_boundsRadius;
  return span;
}

// The limits are exclusive: with levels at 14, 28 and 56, 10 pixels gives the first, exactly 14
// the second, and 56 or more this mesh. The result may belong to the level list, so do not hold it
// across SetDetailLevels.
const Mesh& Mesh::ForScreenSize(float pixels) const {
  for (const DetailLevel& l : m_detailLevels)
    if (pixels < l.belowPixels) return *l.mesh;
  return *this;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  // Vertices come in pairs, bottom then top, so segment s starts at index 2 * s. The caps add rim
  // points of their own, as their normals point along y; 32 segments make 66 side and 68 cap
  // vertices.
  for (int s = 0; s <= segments; ++s) {
    const float phi = TAU * s / segments;
    const glm::vec3 n(std::cos(phi), 0.0f, std::sin(phi));
    const float u = static_cast<float>(s) / segments;
    v.push_back({{radius * n.x, -h, radius * n.z}, n, {u, 0.0f}});
    v.push_back({{radius * n.x, h, radius * n.z}, n, {u, 1.0f}});
  }
  for (int s = 0; s < segments; ++s) {
    const size_t a = 2 * s, d = a + 1, b = a + 2, c = a + 3;
    AddTriangle(idx, a, d, b);
    AddTriangle(idx, b, d, c);
  }
  AddCap(v, idx, radius, h, true, segments);
  AddCap(v, idx, radius, -h, false, segments);
  auto cylinder = std::make_shared<Mesh>(std::move(v), std::move(idx), "Cylinder");
  if (segments > 16)
    GiveRoundStandIns(*cylinder, [&](int sides) { return Cylinder(radius, height, sides); }, CrossSection(radius));
  return cylinder;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  const float slant = std::sqrt(height * height + radius * radius);
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  // Tilts the outward direction up by the slope of the side. For radius 3 and height 4 the slant
  // is 5, and at phi = 0 the normal is (0.8, 0.6, 0), at right angles to the line from rim to
  // apex.
  auto sideNormal = [&](float phi) {
    return glm::vec3(std::cos(phi) * height / slant, radius / slant, std::sin(phi) * height / slant);
  };
  for (int s = 0; s <= segments; ++s) {
    const float phi = TAU * s / segments;
    v.push_back({{radius * std::cos(phi), -h, radius * std::sin(phi)}, sideNormal(phi),
                 {static_cast<float>(s) / segments, 0.0f}});
  }
  // One apex vertex per segment, with the normal of the segment's middle, so shading stays smooth.
  const size_t apex = v.size();
  for (int s = 0; s < segments; ++s) {
    const float phi = TAU * (s + 0.5f) / segments;
    v.push_back({{0.0f, h, 0.0f}, sideNormal(phi), {(s + 0.5f) / segments, 1.0f}});
  }
  // Index s + 1 exists for the last segment too, because the rim loop stores one point more than
  // there are segments.
  for (int s = 0; s < segments; ++s) AddTriangle(idx, s, apex + s, s + 1);
  AddCap(v, idx, radius, -h, false, segments);
  auto cone = std::make_shared<Mesh>(std::move(v), std::move(idx), "Cone");
  if (segments > 16)
    GiveRoundStandIns(*cone, [&](int sides) { return Cone(radius, height, sides); }, CrossSection(radius));
  return cone;
}

// Lies in the xz plane, centred on the origin and wound to face +y. Two subdivisions give 9
// vertices and 8 triangles; there the cell i = 0, j = 1 has a = 3, b = 4, d = 6 and c = 7.
std::shared_ptr<Mesh> Mesh::Plane(float size, int subdivisions) {
  const int n = std::max(subdivisions, 1);
  std::vector<Vertex> v;
  std::vector<uint32_t> idx;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / n, w = static_cast<float>(j) / n;
      v.push_back({{size * (u - 0.5f), 0.0f, size * (w - 0.5f)}, {0, 1, 0}, {u, w}});
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const size_t a = j * (n + 1) + i, b = a + 1, d = a + n + 1, c = d + 1;
      AddTriangle(idx, a, d, b);
      AddTriangle(idx, b, d, c);
    }
  }
  return std::make_shared<Mesh>(std::move(v), std::move(idx), "Plane");
}

}  // namespace Engine
