/*
 * Turns paths from designer data into shared meshes, materials and textures. Each public load call
 * goes to the cache of its type, which is set up with the matching reader function below. A
 * material that names a texture file goes back through the public texture load, so it shares that
 * texture with other users of the path. Readers of single JSON values report faults by throwing,
 * and the material reader turns those exceptions into a failed Result.
 */
#include <nlohmann/json.hpp>

#include "platform/render/render_assets.h"

#include "platform/assets/assets.h"
#include "platform/assets/asset_cache.h"

namespace Engine {
namespace {

glm::vec4 ReadColour(const nlohmann::json& value) { return detail::ReadColor(value).ToVec4(); }

// Throws on bad input instead of returning a Result, so it has to be called inside the try block
// of ReadMaterial.
std::shared_ptr<Texture> ReadTexture(const nlohmann::json& value) {
  if (value.is_string()) {
    auto texture = RenderAssets::LoadTexture(value.get<std::string>());
    // Rethrown as a field error so that the catch in ReadMaterial can put the material file and
    // key in front of the reason.
    if (!texture) throw FieldError(texture.Error());
    return *texture;
  }
  // The size test rejects an object with further keys beside "stripes". A generated texture has no
  // path and skips the cache, so each material that is read makes its own.
  if (value.is_object() && value.contains("stripes") && value.size() == 1) {
    const nlohmann::json& s = value["stripes"];
    if (!s.is_object()) throw FieldError("\"stripes\" needs an object");
    // Every key is optional: { "count": 4 } keeps size 64 and both default greys.
    int size = 64, count = 8;
    glm::vec4 a(0.2f, 0.2f, 0.2f, 1.0f), b(0.35f, 0.35f, 0.35f, 1.0f);
    for (auto it = s.begin(); it != s.end(); ++it) {
      // A value that is not an integer, such as 64.0, fails this test and ends in the "bad key"
      // error.
      if (it.key() == "size" && it->is_number_integer()) size = it->get<int>();
      else if (it.key() == "count" && it->is_number_integer()) count = it->get<int>();
      else if (it.key() == "a") a = ReadColour(*it);
      else if (it.key() == "b") b = ReadColour(*it);
      else throw FieldError("stripes: bad key \"" + it.key() + "\"");
    }
    return Texture::Stripes(size, count, a, b);
  }
  throw FieldError("a texture path or { \"stripes\": { ... } }");
}

Result<std::shared_ptr<Mesh>> ReadMesh(const std::string& path) {
  if (path == "Builtin/Cube") return Mesh::Cube();
  if (path == "Builtin/Sphere") return Mesh::Sphere();
  if (path == "Builtin/Cylinder") return Mesh::Cylinder();
  if (path == "Builtin/Cone") return Mesh::Cone();
  if (path == "Builtin/Plane") return Mesh::Plane();
  // Stops a misspelt built-in name here, before it is looked up as a file; the comparisons above
  // are case-sensitive.
  if (path.starts_with("Builtin/"))
    return Fail("mesh \"" + path + "\": no such built-in mesh (Cube, Sphere, Cylinder, Cone, Plane)");
  const std::filesystem::path file = Assets::File(path);
  if (file.empty()) return Fail("mesh \"" + path + "\": path leaves the asset folder");
  return Mesh::LoadObj(file);
}

Result<std::shared_ptr<Material>> ReadMaterial(const std::string& path) {
  const std::filesystem::path file = Assets::ResourceFile(path);
  Result<nlohmann::json> read = Assets::ReadJson(file);
  if (!read) return Fail("material \"" + path + "\": " + read.Error());
  const nlohmann::json& doc = *read;
  if (!doc.is_object()) return Fail(file.string() + ": a material file needs an object");
  auto material = std::make_shared<Material>(path);
  // Declared outside the try block so that the catch can still name the key being read when the
  // exception came.
  std::string key;
  try {
    // The library's default objects iterate in sorted key order, not file order, so if both
    // spellings are present "colour" is applied after "color" and wins. Settings the file leaves
    // out keep the values of a new Material.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      key = it.key();
      const nlohmann::json& v = it.value();
      // Strict on type: 0, 1 and "true" are refused.
      auto flag = [&] {
        if (!v.is_boolean()) throw FieldError("expected true or false");
        return v.get<bool>();
      };
      if (key == "name") {
        if (!v.is_string()) throw FieldError("expected a string");
        material->SetName(v.get<std::string>());
      } else if (key == "colour" || key == "color") {
        material->SetColour(ReadColour(v));
      } else if (key == "texture") {
        material->SetTexture(ReadTexture(v));
      } else if (key == "offset") {
        material->SetTextureOffset(Material::MAIN_TEXTURE, detail::ReadVector<2>(v));
      } else if (key == "scale") {
        material->SetTextureScale(Material::MAIN_TEXTURE, detail::ReadVector<2>(v));
      } else if (key == "unlit") {
        material->SetUnlit(flag());
      } else if (key == "transparent") {
        material->SetTransparent(flag());
      } else if (key == "doubleSided") {
        material->SetDoubleSided(flag());
      } else {
        // Failing on unknown keys makes a typo such as "colur" show up instead of being silently
        // ignored.
        throw FieldError("unknown key");
      }
    }
  } catch (const std::exception& e) {
    // The partly filled material is dropped here, so callers get a complete one or an error such
    // as: belt.json: "unlit": expected true or false.
    return Fail(file.string() + ": \"" + key + "\": " + e.what());
  }
  return material;
}

Result<std::shared_ptr<Texture>> ReadTextureFile(const std::string& path) {
  const std::filesystem::path file = Assets::File(path);
  if (file.empty()) return Fail("texture \"" + path + "\": path leaves the asset folder");
  return Texture::Load(file);
}

// A function-local static is built on the first call, so loading does not depend on the
// initialisation order of globals in other source files.
AssetCache<Mesh>& Meshes() {
  static AssetCache<Mesh> s_cache("mesh", ReadMesh);
  return s_cache;
}
AssetCache<Material>& Materials() {
  static AssetCache<Material> s_cache("material", ReadMaterial);
  return s_cache;
}
AssetCache<Texture>& Textures() {
  static AssetCache<Texture> s_cache("texture", ReadTextureFile);
  return s_cache;
}

}  // namespace

Result<std::shared_ptr<Mesh>> RenderAssets::LoadMesh(const std::string& path) { return Meshes().Load(path); }

Result<std::shared_ptr<Material>> RenderAssets::LoadMaterial(const std::string& path) { return Materials().Load(path); }

Result<std::shared_ptr<Texture>> RenderAssets::LoadTexture(const std::string& path) { return Textures().Load(path); }

}  // namespace Engine
