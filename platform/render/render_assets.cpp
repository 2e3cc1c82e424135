#include "platform/render/render_assets.h"

#include "platform/assets/assets.h"
#include "platform/scene/reset_list.h"

#include <map>

namespace Engine {
namespace {

struct Caches {
  std::map<std::string, std::shared_ptr<Mesh>> meshes;
  std::map<std::string, std::shared_ptr<Material>> materials;
  std::map<std::string, std::shared_ptr<Texture>> textures;
};

Caches& C() {
  static Caches* s_caches = [] {
    auto* caches = new Caches();
    ResetList::Add([] { RenderAssets::ClearCache(); });
    return caches;
  }();
  return *s_caches;
}

glm::vec4 ReadColour(const nlohmann::json& value) { return detail::ReadColor(value).ToVec4(); }

std::shared_ptr<Texture> ReadTexture(const nlohmann::json& value, std::string& error) {
  if (value.is_string()) return RenderAssets::LoadTexture(value.get<std::string>(), error);
  if (value.is_object() && value.contains("stripes") && value.size() == 1) {
    const nlohmann::json& s = value["stripes"];
    if (!s.is_object()) throw FieldError("\"stripes\" needs an object");
    int size = 64, count = 8;
    glm::vec4 a(0.2f, 0.2f, 0.2f, 1.0f), b(0.35f, 0.35f, 0.35f, 1.0f);
    for (auto it = s.begin(); it != s.end(); ++it) {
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

}  // namespace

std::shared_ptr<Mesh> RenderAssets::LoadMesh(const std::string& path, std::string& error) {
  auto& cache = C().meshes;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> mesh;
  if (path == "Builtin/Cube") mesh = Mesh::Cube();
  else if (path == "Builtin/Sphere") mesh = Mesh::Sphere();
  else if (path == "Builtin/Cylinder") mesh = Mesh::Cylinder();
  else if (path == "Builtin/Cone") mesh = Mesh::Cone();
  else if (path == "Builtin/Plane") mesh = Mesh::Plane();
  else if (path.starts_with("Builtin/")) {
    error = "mesh \"" + path + "\": no such built-in mesh (Cube, Sphere, Cylinder, Cone, Plane)";
    return nullptr;
  } else {
    const std::filesystem::path file = Assets::File(path);
    if (file.empty()) {
      error = "mesh \"" + path + "\": path leaves the asset folder";
      return nullptr;
    }
    MeshResult r = Mesh::LoadObj(file);
    if (!r) {
      error = r.error;
      return nullptr;
    }
    mesh = r.mesh;
  }
  cache[path] = mesh;
  return mesh;
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(const std::string& path, std::string& error) {
  auto& cache = C().materials;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::filesystem::path file = Assets::ResourceFile(path);
  nlohmann::json doc;
  if (Status s = Assets::ReadJson(file, doc); !s) {
    error = "material \"" + path + "\": " + s.Error();
    return nullptr;
  }
  if (!doc.is_object()) {
    error = file.string() + ": a material file needs an object";
    return nullptr;
  }
  auto material = std::make_shared<Material>(path);
  std::string key;
  try {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      key = it.key();
      const nlohmann::json& v = it.value();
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
        std::string textureError;
        auto texture = ReadTexture(v, textureError);
        if (!texture) throw FieldError(textureError);
        material->SetTexture(texture);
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
        throw FieldError("unknown key");
      }
    }
  } catch (const std::exception& e) {
    error = file.string() + ": \"" + key + "\": " + e.what();
    return nullptr;
  }
  cache[path] = material;
  return material;
}

std::shared_ptr<Texture> RenderAssets::LoadTexture(const std::string& path, std::string& error) {
  auto& cache = C().textures;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::filesystem::path file = Assets::File(path);
  if (file.empty()) {
    error = "texture \"" + path + "\": path leaves the asset folder";
    return nullptr;
  }
  TextureResult r = Texture::Load(file);
  if (!r) {
    error = r.error;
    return nullptr;
  }
  cache[path] = r.texture;
  return r.texture;
}

namespace {
template <class Map>
void EraseUnused(Map& cache) {
  std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}
}  // namespace

void RenderAssets::UnloadUnused() {
  Caches& c = C();
  EraseUnused(c.materials);  // first: materials hold their textures
  EraseUnused(c.textures);
  EraseUnused(c.meshes);
}

void RenderAssets::ClearCache() {
  Caches& c = C();
  c.meshes.clear();
  c.materials.clear();
  c.textures.clear();
}

}  // namespace Engine
