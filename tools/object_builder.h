#pragma once
/// Turns a readable description of a conveyor object (a few coloured primitives) into the object's
/// template: the smooth model made of the renderer's built-in shapes, and the same shape as a cube
/// form whose cubes take the colour of the primitive they fall in.
///
///   { "name": "Duck", "valuePerCube": 1, "cubeSize": 0.15,
///     "parts": [ { "shape": "sphere", "colour": "Yellow", "size": [1.2, 0.8, 0.9],
///                  "position": [0, 0.5, 0], "rotation": [0, 0, 0] }, ... ] }
///
/// Shapes fill their `size` box (world units, centred on `position`, turned by `rotation` in euler
/// degrees): "box", "sphere" (an ellipsoid), "cylinder" and "cone" (both upright along y, the cone's
/// tip up). Where parts overlap, the later part gives the cube its colour. A part with
/// "voxel": false is drawn in the model only (details smaller than a cube); "model": false puts it
/// in the cube form only. y = 0 is the belt's surface; objects face -x, their direction of travel.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/result.h"

namespace Tools {

/// The primitive kinds a part can be.
enum class PartShape { BOX, SPHERE, CYLINDER, CONE };

/// One coloured primitive of an object.
struct ObjectPart {
  PartShape shape = PartShape::BOX;
  std::string colour;                 ///< Colour material name ("Red"): Materials/Colours/NAME.
  glm::vec3 size{1.0f};               ///< Extent of the shape's box, world units.
  glm::vec3 position{0.0f};           ///< Centre, world units (y = 0 is the belt's surface).
  glm::vec3 rotation{0.0f};           ///< Euler degrees, the engine's order.
  bool inModel = true;                ///< Drawn in the smooth model.
  bool inVoxels = true;               ///< Filled with cubes in the cube form.

  /// True when `point` (object space) lies inside the shape.
  bool Contains(const glm::vec3& point) const;
};

/// A whole object as its description file gives it.
struct ObjectDescription {
  std::string name;
  int valuePerCube = 1;
  float cubeSize = 0.15f;             ///< Edge of one cube's cell, world units.
  float cubeGap = 0.1f;               ///< Share of the cell left empty around each cube (0..0.5).
  std::vector<ObjectPart> parts;
};

/// One cube of the cube form.
struct VoxelCube {
  glm::vec3 position{0.0f};           ///< Centre in object space.
  std::string colour;
};

/// Limits a cube form must keep: fewer cubes make a poor target, more cost too much to simulate.
constexpr int MIN_CUBES = 150;
constexpr int MAX_CUBES = 600;

/// Reads a description; the error names the file's key at fault ("parts[2].shape: ...").
Engine::Result<ObjectDescription> ParseDescription(const nlohmann::json& file);

/// The cube cells whose centres lie inside any voxel part, on a lattice of `cubeSize` cells
/// aligned so the shape's lowest layer rests on y = 0; the later part colours a shared cell.
std::vector<VoxelCube> Voxelise(const ObjectDescription& description);

/// The object template file: the root carries the conveyor object, its animator, a kinematic body
/// and a trigger box around the shape; children "Model" (shown first) and "Voxels" (the cubes,
/// each tagged "Cube" on the layer "RidingCube" with its own kinematic body and a `Cube`
/// component). Fails when the cube
/// count falls outside MIN_CUBES..MAX_CUBES.
Engine::Result<nlohmann::json> BuildTemplate(const ObjectDescription& description);

}  // namespace Tools
