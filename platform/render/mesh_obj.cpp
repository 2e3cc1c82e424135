// Wavefront OBJ reading for Mesh::LoadObj: positions, texture coordinates, normals and polygon
// faces. Materials, groups and smoothing groups are ignored.
#include "platform/render/mesh.h"

#include <glm/geometric.hpp>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace Engine {
namespace {

// Resolves a 1-based (or negative, counted from the end) OBJ index; -1 when out of range.
long Resolve(long index, size_t count) {
  // With a count of 4, index 4 gives 3, -1 gives 3 and -4 gives 0, while 0, 5 and -5 give -1.
  if (index > 0 && static_cast<size_t>(index) <= count) return index - 1;
  if (index < 0 && static_cast<size_t>(-index) <= count) return static_cast<long>(count) + index;
  return -1;
}

// The whole text has to be a number: "-3" passes, but "12x" fails because from_chars stops before
// the end.
bool ParseIndex(std::string_view text, long& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

Result<std::shared_ptr<Mesh>> Mesh::LoadObj(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Fail("cannot load mesh " + file.string() + ": cannot open file");

  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::map<std::tuple<long, long, long>, uint32_t> shared;  // one vertex per distinct v/vt/vn
  auto fail = [&](int line, const std::string& why) {
    return Result<std::shared_ptr<Mesh>>(Fail(file.string() + ":" + std::to_string(line) + ": " + why));
  };

  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    std::istringstream line(text);
    std::string kind;
    // Extraction skips whitespace, so a blank line, even one holding just a carriage return,
    // yields no word and is passed over.
    if (!(line >> kind) || kind[0] == '#') continue;
    if (kind == "v" || kind == "vn") {
      glm::vec3 p;
      if (!(line >> p.x >> p.y >> p.z)) return fail(lineNo, "expected three numbers after '" + kind + "'");
      (kind == "v" ? positions : normals).push_back(p);
    } else if (kind == "vt") {
      glm::vec2 t;
      if (!(line >> t.x >> t.y)) return fail(lineNo, "expected two numbers after 'vt'");
      uvs.push_back(t);
    } else if (kind == "f") {
      std::vector<uint32_t> face;
      bool hasNormals = true;
      std::string corner;
      while (line >> corner) {
        long ref[3] = {0, 0, 0};
        size_t start = 0;
        for (int part = 0; part < 3; ++part) {
          // "7//3" gives the pieces "7", "" and "3", so ref becomes {7, 0, 3}; an empty piece
          // leaves its 0, which marks that part as absent.
          const size_t slash = corner.find('/', start);
          const std::string_view piece =
              std::string_view(corner).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
          if (!piece.empty() && !ParseIndex(piece, ref[part])) return fail(lineNo, "bad face corner '" + corner + "'");
          if (slash == std::string::npos) break;
          start = slash + 1;
        }
        // Indices resolve against what has been read up to this line, so -1 is the latest entry
        // and a face cannot name a vertex defined further down. For t and n, -2 means absent and
        // -1 out of range; just the latter is an error.
        const long p = Resolve(ref[0], positions.size());
        const long t = ref[1] ? Resolve(ref[1], uvs.size()) : -2;
        const long n = ref[2] ? Resolve(ref[2], normals.size()) : -2;
        if (p < 0 || t == -1 || n == -1) return fail(lineNo, "face corner '" + corner + "' refers to a missing vertex");
        // One corner without a normal is enough to give the whole face a flat one.
        hasNormals = hasNormals && n >= 0;
        // The key holds resolved indices, so with four positions read, "4" and "-1" share one
        // vertex.
        auto key = std::make_tuple(p, t, n);
        auto it = shared.find(key);
        if (it == shared.end()) {
          Vertex v;
          v.position = positions[p];
          if (t >= 0) v.uv = uvs[t];
          if (n >= 0) v.normal = glm::normalize(normals[n]);
          it = shared.emplace(key, static_cast<uint32_t>(vertices.size())).first;
          vertices.push_back(v);
        }
        face.push_back(it->second);
      }
      if (face.size() < 3) return fail(lineNo, "a face needs at least three corners");
      if (!hasNormals) {
        // Flat normals need vertices of their own, or neighbouring faces would overwrite them.
        const glm::vec3 n = glm::cross(vertices[face[1]].position - vertices[face[0]].position,
                                       vertices[face[2]].position - vertices[face[0]].position);
        // The first three corners set the normal: (0,0,0), (1,0,0), (1,1,0) give +z, the side they
        // wind counter-clockwise from. Length 0 means they lie on one line, and +y then avoids a
        // division by zero.
        const float len = glm::length(n);
        for (uint32_t& corner : face) {
          Vertex v = vertices[corner];
          v.normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
          // Writes through the reference into face, so the fan below uses the new vertex. It is
          // not entered in shared, so later faces cannot pick up this flat normal.
          corner = static_cast<uint32_t>(vertices.size());
          vertices.push_back(v);
        }
      }
      // Corners 0 1 2 3 become triangles 0 1 2 and 0 2 3, which keeps the winding; the fan suits
      // convex polygons.
      for (size_t i = 1; i + 1 < face.size(); ++i) {
        indices.insert(indices.end(), {face[0], face[i], face[i + 1]});
      }
    }
  }
  if (indices.empty()) return Fail("cannot load mesh " + file.string() + ": no faces");
  auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices), file.stem().string());
  return mesh;
}

}  // namespace Engine
