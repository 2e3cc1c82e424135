/*
 * Turns the JSON description of a conveyor object into a template tree that holds its shape twice:
 * once as scaled built-in meshes and once as a grid of small cubes. ParseDescription checks the
 * JSON and fills an ObjectDescription. BuildTemplate then samples the parts through Voxelise and
 * writes both forms under one root. The later steps divide by sizes without checking them again,
 * so they rely on the ranges the parser enforces. Nothing is kept between calls; failures travel
 * back as Result values whose text names the key at fault.
 */
#include "tools/object_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/scene/transform.h"

namespace Tools {

namespace {

// A part's colour is appended to this to form the material path. gen_objects looks for the same
// material under Resources/Materials/Colours in the asset root, so the two paths must change
// together.
constexpr const char* MATERIAL_FOLDER = "Materials/Colours/";
constexpr const char* CONTROLLER = "Animations/ConveyorObject";
// Riding cubes stay out of the way of loose ones (the project's collision matrix).
constexpr const char* CUBE_LAYER = "RidingCube";
// The object's own trigger meets the machines' volumes; loose cubes and bullets pass through it.
constexpr const char* OBJECT_LAYER = "ConveyorObject";

// A missing key yields the fallback, but a key that is present with the wrong shape, null
// included, is an error. The array and length tests come first so that the element reads stay in
// range.
Engine::Result<glm::vec3> ReadVec3(const nlohmann::json& part, const char* key, glm::vec3 fallback) {
  if (!part.contains(key)) return fallback;
  const nlohmann::json& v = part[key];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    return Engine::Fail(std::string(key) + ": expected three numbers");
  return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// Error texts start with the key, because ParseDescription puts the part's index in front: a bad
// size in the third part reads "parts[2].size: ...".
Engine::Result<ObjectPart> ParsePart(const nlohmann::json& part) {
  if (!part.is_object()) return Engine::Fail("expected an object");
  ObjectPart p;
  const std::string shape = part.value("shape", "");
  if (shape == "box") p.shape = PartShape::BOX;
  else if (shape == "sphere") p.shape = PartShape::SPHERE;
  else if (shape == "cylinder") p.shape = PartShape::CYLINDER;
  else if (shape == "cone") p.shape = PartShape::CONE;
  else return Engine::Fail("shape: \"" + shape + "\" is none of box, sphere, cylinder, cone");
  if (!part.contains("colour") || !part["colour"].is_string() || part["colour"].get<std::string>().empty())
    return Engine::Fail("colour: expected a colour material's name");
  p.colour = part["colour"].get<std::string>();
  auto size = ReadVec3(part, "size", glm::vec3(1.0f));
  if (!size) return size.AsFailure();
  // Contains divides by half of each extent, so a zero here would give infinities or NaN there.
  if (size->x <= 0.0f || size->y <= 0.0f || size->z <= 0.0f) return Engine::Fail("size: every extent must be above 0");
  p.size = *size;
  auto position = ReadVec3(part, "position", glm::vec3(0.0f));
  if (!position) return position.AsFailure();
  p.position = *position;
  auto rotation = ReadVec3(part, "rotation", glm::vec3(0.0f));
  if (!rotation) return rotation.AsFailure();
  p.rotation = *rotation;
  p.inModel = part.value("model", true);
  p.inVoxels = part.value("voxel", true);
  return p;
}

std::string MeshOf(PartShape shape) {
  switch (shape) {
    case PartShape::BOX: return "Builtin/Cube";
    case PartShape::SPHERE: return "Builtin/Sphere";
    case PartShape::CYLINDER: return "Builtin/Cylinder";
    case PartShape::CONE: return "Builtin/Cone";
  }
  return "Builtin/Cube";
}

// The built-in meshes are a unit cube, a sphere and a cone of diameter 1, and a cylinder of
// diameter 1 and height 2, so the cylinder's height is halved to fill its size box.
glm::vec3 MeshScaleOf(const ObjectPart& part) {
  return part.shape == PartShape::CYLINDER ? glm::vec3(part.size.x, part.size.y * 0.5f, part.size.z) : part.size;
}

nlohmann::json Vec(const glm::vec3& v) {
  // Rounds to four decimals in double precision, so a float's tail stays out of the file: 0.1f
  // widens to 0.10000000149 and is written as 0.1.
  auto round = [](float x) { return std::round(static_cast<double>(x) * 10000.0) / 10000.0; };
  return nlohmann::json::array({round(v.x), round(v.y), round(v.z)});
}

// Corners of every voxel part's size box, in object space.
void Bounds(const ObjectDescription& d, glm::vec3& lo, glm::vec3& hi, bool voxelsOnly) {
  // The limits start inverted. If no part qualifies they stay so, and lo.x > hi.x tells the caller
  // that the box is empty.
  lo = glm::vec3(std::numeric_limits<float>::max());
  hi = glm::vec3(std::numeric_limits<float>::lowest());
  for (const ObjectPart& p : d.parts) {
    // With voxelsOnly set, just the cube form's parts count; otherwise a part in either form does.
    // A part switched off in both is skipped either way.
    if (voxelsOnly ? !p.inVoxels : !(p.inVoxels || p.inModel)) continue;
    const glm::quat r = Engine::EulerToQuat(p.rotation);
    // The three low bits of c pick the sign on x, y and z: c = 5 (binary 101) is the corner at +x,
    // -y, +z.
    for (int c = 0; c < 8; ++c) {
      glm::vec3 corner((c & 1 ? 0.5f : -0.5f) * p.size.x, (c & 2 ? 0.5f : -0.5f) * p.size.y,
                       (c & 4 ? 0.5f : -0.5f) * p.size.z);
      glm::vec3 w = p.position + r * corner;
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
}

}  // namespace

bool ObjectPart::Contains(const glm::vec3& point) const {
  // Undoes the placement that Bounds applies: the position comes off first, then the rotation is
  // reversed. Swapping the two would test the wrong spot for a rotated part away from the origin.
  const glm::vec3 local = glm::inverse(Engine::EulerToQuat(rotation)) * (point - position);
  const glm::vec3 u = local / (size * 0.5f);  // the shape's box becomes -1..1 on every axis
  switch (shape) {
    case PartShape::BOX: return std::abs(u.x) <= 1.0f && std::abs(u.y) <= 1.0f && std::abs(u.z) <= 1.0f;
    case PartShape::SPHERE: return glm::dot(u, u) <= 1.0f;
    case PartShape::CYLINDER: return std::abs(u.y) <= 1.0f && u.x * u.x + u.z * u.z <= 1.0f;
    case PartShape::CONE: {
      if (std::abs(u.y) > 1.0f) return false;
      // The cone narrows linearly: halfway up, at u.y = 0, the radius is 0.5.
      const float radius = (1.0f - u.y) * 0.5f;  // 1 at the base (y = -1), 0 at the tip
      return u.x * u.x + u.z * u.z <= radius * radius;
    }
  }
  return false;
}

// Stops at the first problem found. The optional keys valuePerCube, cubeSize and cubeGap keep the
// struct's defaults when absent.
Engine::Result<ObjectDescription> ParseDescription(const nlohmann::json& file) {
  if (!file.is_object()) return Engine::Fail("expected an object with name, valuePerCube, cubeSize and parts");
  ObjectDescription d;
  if (!file.contains("name") || !file["name"].is_string() || file["name"].get<std::string>().empty())
    return Engine::Fail("name: expected the object's name");
  d.name = file["name"].get<std::string>();
  if (file.contains("valuePerCube")) {
    if (!file["valuePerCube"].is_number_integer() || file["valuePerCube"].get<int>() < 1)
      return Engine::Fail("valuePerCube: expected a whole number of at least 1");
    d.valuePerCube = file["valuePerCube"].get<int>();
  }
  if (file.contains("cubeSize")) {
    // Voxelise divides by this, and its grid grows with the cube of the inverse: half the size
    // means about eight times the cells.
    if (!file["cubeSize"].is_number() || file["cubeSize"].get<float>() <= 0.01f)
      return Engine::Fail("cubeSize: expected a number above 0.01");
    d.cubeSize = file["cubeSize"].get<float>();
  }
  if (file.contains("cubeGap")) {
    if (!file["cubeGap"].is_number() || file["cubeGap"].get<float>() < 0.0f || file["cubeGap"].get<float>() > 0.5f)
      return Engine::Fail("cubeGap: expected a number from 0 to 0.5");
    d.cubeGap = file["cubeGap"].get<float>();
  }
  if (!file.contains("parts") || !file["parts"].is_array() || file["parts"].empty())
    return Engine::Fail("parts: expected a list of at least one part");
  for (size_t i = 0; i < file["parts"].size(); ++i) {
    auto part = ParsePart(file["parts"][i]);
    if (!part) return Engine::Fail("parts[" + std::to_string(i) + "]." + part.Error());
    d.parts.push_back(*part);
  }
  return d;
}

std::vector<VoxelCube> Voxelise(const ObjectDescription& d) {
  std::vector<VoxelCube> cubes;
  glm::vec3 lo, hi;
  Bounds(d, lo, hi, true);
  // No part takes part in the cube form. Going on would convert enormous floats to int, which is
  // undefined.
  if (lo.x > hi.x) return cubes;
  const float s = d.cubeSize;
  // Cells centred on the x and z axes so the form is as symmetric as the model; layers from y = 0.
  const int x0 = static_cast<int>(std::floor(lo.x / s)) - 1, x1 = static_cast<int>(std::ceil(hi.x / s)) + 1;
  const int z0 = static_cast<int>(std::floor(lo.z / s)) - 1, z1 = static_cast<int>(std::ceil(hi.z / s)) + 1;
  const int y0 = static_cast<int>(std::floor(lo.y / s)) - 1, y1 = static_cast<int>(std::ceil(hi.y / s)) + 1;
  for (int iy = y0; iy <= y1; ++iy) {
    for (int iz = z0; iz <= z1; ++iz) {
      for (int ix = x0; ix <= x1; ++ix) {
        const glm::vec3 centre(static_cast<float>(ix) * s, (static_cast<float>(iy) + 0.5f) * s, static_cast<float>(iz) * s);
        if (centre.y < 0.0f) continue;  // nothing sinks into the belt
        // Searched from the back, so where parts overlap the one listed last gives the colour; the
        // break keeps it to one cube per cell.
        for (auto p = d.parts.rbegin(); p != d.parts.rend(); ++p) {
          if (p->inVoxels && p->Contains(centre)) {
            cubes.push_back({centre, p->colour});
            break;
          }
        }
      }
    }
  }
  return cubes;
}

// The cube count is checked before anything is built. Voxelise itself has no such limit, which
// lets gen_objects --counts print a count that is then refused here.
Engine::Result<nlohmann::json> BuildTemplate(const ObjectDescription& d) {
  const std::vector<VoxelCube> cubes = Voxelise(d);
  const int count = static_cast<int>(cubes.size());
  if (count < MIN_CUBES || count > MAX_CUBES)
    return Engine::Fail(d.name + ": the cube form has " + std::to_string(count) + " cubes, outside " +
                        std::to_string(MIN_CUBES) + ".." + std::to_string(MAX_CUBES) +
                        " (change cubeSize or the parts)");

  nlohmann::json model = {{"id", "model"}, {"name", "Model"}, {"children", nlohmann::json::array()}};
  int index = 0;
  for (const ObjectPart& p : d.parts) {
    // Counted before the skip, so "Part 3" is the third entry of the description even when an
    // earlier one is not in the model.
    ++index;
    if (!p.inModel) continue;
    model["children"].push_back(
        {{"name", "Part " + std::to_string(index)},
         {"position", Vec(p.position)},
         {"rotation", Vec(p.rotation)},
         {"scale", Vec(MeshScaleOf(p))},
         {"components",
          {{{"type", "MeshRenderer"},
            {"fields", {{"m_mesh", MeshOf(p.shape)}, {"m_material", MATERIAL_FOLDER + p.colour}}}}}}});
  }

  // Only the cube shrinks, not the grid spacing: cubeSize 0.25 with cubeGap 0.1 gives edges of
  // 0.225 on centres 0.25 apart.
  const float edge = d.cubeSize * (1.0f - d.cubeGap);
  nlohmann::json voxels = {{"id", "voxels"}, {"name", "Voxels"}, {"children", nlohmann::json::array()}};
  nlohmann::json cubeRefs = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    // The ids c0, c1, ... follow Voxelise's order: bottom layer first, then by z, then by x.
    // m_cubes on the root refers to the cubes by these ids in the same order, and each cube refers
    // back to "root", so an id and its refs must be renamed together.
    const std::string id = "c" + std::to_string(i);
    cubeRefs.push_back({{"ref", id}});
    voxels["children"].push_back(
        {{"id", id},
         {"name", "Cube"},
         {"tag", "Cube"},
         {"layer", CUBE_LAYER},
         {"position", Vec(cubes[i].position)},
         {"scale", Vec(glm::vec3(edge))},
         {"components",
          {{{"type", "MeshRenderer"},
            {"fields", {{"m_mesh", "Builtin/Cube"}, {"m_material", MATERIAL_FOLDER + cubes[i].colour}}}},
           {{"type", "BoxCollider"}},
           {{"type", "Rigidbody"}, {"fields", {{"m_mass", 1.0}, {"m_isKinematic", true}}}},
           {{"type", "Cube"}, {"fields", {{"m_parent", {{"ref", "root"}}}}}}}}});
  }

  // The trigger box spans model and cube form, so the object meets the converter and the
  // teleport volume at its front edge whichever form it shows.
  glm::vec3 lo, hi;
  Bounds(d, lo, hi, false);
  nlohmann::json root = {
      {"id", "root"},
      {"name", d.name},
      {"layer", OBJECT_LAYER},
      {"components",
       {{{"type", "ConveyorObject"},
         {"fields",
          {{"m_3dObject", {{"ref", "model"}}},
           {"m_voxelObject", {{"ref", "voxels"}}},
           {"m_valuePerCube", d.valuePerCube},
           {"m_cubes", cubeRefs}}}},
        {{"type", "Animator"}, {"fields", {{"m_controller", CONTROLLER}}}},
        {{"type", "Rigidbody"}, {"fields", {{"m_isKinematic", true}, {"m_useGravity", false}}}},
        {{"type", "BoxCollider"},
         {"fields", {{"m_isTrigger", true}, {"m_center", Vec((lo + hi) * 0.5f)}, {"m_size", Vec(hi - lo)}}}}}},
      {"children", {model, voxels}}};
  return nlohmann::json{{"root", root}};
}

}  // namespace Tools
