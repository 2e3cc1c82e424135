#pragma once
/// Meshes, materials and textures named by designer data, loaded once per path and shared.
///
/// - Mesh: "Builtin/Cube", "Builtin/Sphere", "Builtin/Cylinder", "Builtin/Cone", "Builtin/Plane",
///   or a Wavefront OBJ file under the asset root ("Models/rock.obj").
/// - Material: a JSON file Resources/PATH.json, for example
///     { "name": "Belt", "colour": [0.3, 0.3, 0.32, 1], "texture": "Textures/belt.png",
///       "offset": [0, 0], "scale": [1, 4], "unlit": false, "transparent": false, "doubleSided": false }
///   where "texture" may also be generated: { "stripes": { "size": 64, "count": 8,
///   "a": [0.2, 0.2, 0.2, 1], "b": [0.35, 0.35, 0.35, 1] } }. Colours may be "#RRGGBB[AA]".
/// - Texture: a PNG or BMP file under the asset root.
/// A broken file fails with its path and the key at fault. The caches are asset caches
/// (platform/assets/asset_cache.h): `Assets::UnloadUnused` and the reset list reach them.

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "platform/scene/result.h"

#include <memory>
#include <string>

namespace Engine {

class RenderAssets {
public:
  /// The mesh of a path (cached); the failure names the file and the fault.
  static Result<std::shared_ptr<Mesh>> LoadMesh(const std::string& path);
  /// The material of a resource path (cached, so every user shares one).
  static Result<std::shared_ptr<Material>> LoadMaterial(const std::string& path);
  /// The texture of a file path under the asset root (cached).
  static Result<std::shared_ptr<Texture>> LoadTexture(const std::string& path);
};

template <>
struct AssetTraits<Mesh> {
  static Result<std::shared_ptr<Mesh>> Load(const std::string& path) { return RenderAssets::LoadMesh(path); }
};

template <>
struct AssetTraits<Material> {
  static Result<std::shared_ptr<Material>> Load(const std::string& path) { return RenderAssets::LoadMaterial(path); }
};

template <>
struct AssetTraits<Texture> {
  static Result<std::shared_ptr<Texture>> Load(const std::string& path) { return RenderAssets::LoadTexture(path); }
};

}  // namespace Engine
