// Asset files. Sections: 1. paths and JSON reading  2. the object builder  3. templates and scenes
#include "platform/assets/assets.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/animation/animation_assets.h"
#include "platform/audio/audio_clip_asset.h"
#include "platform/render/render_assets.h"
#include "platform/scene/reset_list.h"
#include "platform/scene/world.h"

namespace Engine {

namespace {
struct AssetState {
  std::filesystem::path root = "assets";
  std::map<std::string, RefBase> templates;
  std::function<int(const std::string&)> layerResolver;
};
AssetState& S() {
  static AssetState s_state;
  return s_state;
}
const bool s_registered = (ResetList::Add([] { S().templates.clear(); }), true);
}  // namespace

// --- 1. paths and JSON -------------------------------------------------------------------------

void Assets::SetRoot(const std::filesystem::path& root) { S().root = root; }
const std::filesystem::path& Assets::Root() { return S().root; }

std::filesystem::path Assets::File(const std::string& relativePath) {
  std::filesystem::path relative = std::filesystem::path(relativePath).lexically_normal();
  // A path from a file must stay inside the asset root.
  if (relative.is_absolute() || (!relative.empty() && *relative.begin() == ".."))
    return {};
  return S().root / relative;
}

std::filesystem::path Assets::ResourceFile(const std::string& resourcePath, const std::string& extension) {
  std::filesystem::path file = File("Resources/" + resourcePath);
  if (file.empty()) return file;
  file += extension;
  return file;
}

Status Assets::ReadJson(const std::filesystem::path& file, nlohmann::json& out) {
  if (file.empty()) return Status::Fail("path leaves the asset folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Status::Fail(file.string() + ": cannot open");
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    return Status::Fail(file.string() + ": not valid JSON: " + e.what());
  }
  return Status::Ok();
}

void Assets::SetLayerResolver(std::function<int(const std::string&)> resolver) {
  S().layerResolver = std::move(resolver);
}

void Assets::ClearCache() { S().templates.clear(); }

void Assets::UnloadUnused() {
  RenderAssets::UnloadUnused();
  UnloadUnusedAnimationAssets();
  UnloadUnusedAudioClips();
}

// --- 2. the object builder -----------------------------------------------------------------------

namespace {

class LoadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Builds the objects of one file: first every object and component, then every field, so
/// references may point forward in the file.
class Builder : public FieldLoadContext {
public:
  Builder(std::string file, bool asTemplate) : m_file(std::move(file)), m_asTemplate(asTemplate) {}

  GameObject* Build(const nlohmann::json& desc, GameObject* parent, const std::string& where) {
    if (!desc.is_object()) Fail(where, "", "", "an object description must be a JSON object");
    World& world = World::Current();
    GameObject* object = nullptr;
    std::string name = desc.value("name", std::string());
    if (desc.contains("template")) {
      if (!desc["template"].is_string()) Fail(where, name, "", "\"template\" must be a resource path");
      std::string error;
      GameObject* templ = Assets::LoadTemplate(desc["template"].get<std::string>(), &error);
      if (templ == nullptr) Fail(where, name, "", error);
      object = world.CloneDetached(*templ);
      if (m_asTemplate) world.MarkAsTemplate(*object);
      if (!name.empty()) object->SetName(name);
    } else {
      object = m_asTemplate ? world.CreateTemplateObject(name.empty() ? "GameObject" : name)
                            : world.CreateDetached(name.empty() ? "GameObject" : name);
    }
    const std::string label = object->Name();
    if (parent != nullptr) object->GetTransform().SetParent(&parent->GetTransform(), false);
    try {
      ReadObjectProperties(desc, *object);
    } catch (const FieldError& e) {
      Fail(where, label, "", e.what());
    }
    if (desc.contains("id")) {
      std::string id = IdText(desc["id"]);
      if (m_ids.count(id) != 0) Fail(where, label, "", "duplicate id \"" + id + "\"");
      m_ids[id] = object;
    }
    if (desc.contains("components")) {
      const auto& list = desc["components"];
      if (!list.is_array()) Fail(where, label, "", "\"components\" must be an array");
      for (size_t i = 0; i < list.size(); ++i) {
        const auto& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          Fail(where, label, "components[" + std::to_string(i) + "]", "a component needs a \"type\" name");
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (type == nullptr) Fail(where, label, typeName, "unknown component type");
        Component* component = object->AddComponent(*type);
        if (c.contains("enabled")) {
          if (!c["enabled"].is_boolean()) Fail(where, label, typeName, "\"enabled\" must be true or false");
          component->SetEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) m_pending.push_back({component, &c["fields"], where, label});
      }
    }
    if (desc.contains("children")) {
      const auto& children = desc["children"];
      if (!children.is_array()) Fail(where, label, "", "\"children\" must be an array");
      for (size_t i = 0; i < children.size(); ++i)
        Build(children[i], object, where + "/children[" + std::to_string(i) + "]");
    }
    return object;
  }

  void ApplyFields() {
    for (const Pending& p : m_pending) {
      const ComponentType& type = p.component->Type();
      if (!p.fields->is_object()) Fail(p.where, p.object, type.name, "\"fields\" must be an object");
      for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : type.fields)
          if (f.name == it.key()) field = &f;
        if (field == nullptr) Fail(p.where, p.object, type.name, "unknown field \"" + it.key() + "\"");
        try {
          field->load(type.self(p.component), it.value(), *this);
        } catch (const FieldError& e) {
          Fail(p.where, p.object, type.name, "field " + it.key() + ": " + e.what());
        }
      }
    }
  }

  GameObject* ResolveObject(const nlohmann::json& value) override {
    if (!value.contains("ref")) throw FieldError("a reference needs \"ref\": id");
    std::string id = IdText(value["ref"]);
    auto it = m_ids.find(id);
    if (it == m_ids.end()) throw FieldError("no object with id \"" + id + "\" in this file");
    return it->second;
  }

  GameObject* ResolveTemplate(const std::string& path) override {
    std::string error;
    GameObject* templ = Assets::LoadTemplate(path, &error);
    if (templ == nullptr) throw FieldError(error);
    return templ;
  }

private:
  struct Pending {
    Component* component;
    const nlohmann::json* fields;
    std::string where;
    std::string object;
  };

  static std::string IdText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    throw FieldError("an id must be a string or an integer");
  }

  void ReadObjectProperties(const nlohmann::json& desc, GameObject& object) {
    NullContext none;
    if (desc.contains("tag")) {
      std::string tag;
      FieldTraits<std::string>::Load(tag, desc["tag"], none);
      object.SetTag(tag);
    }
    if (desc.contains("layer")) {
      const auto& layer = desc["layer"];
      if (layer.is_number_integer()) {
        int value = layer.get<int>();
        if (value < 0 || value > 31) throw FieldError("layer " + std::to_string(value) + " outside 0..31");
        object.SetLayer(value);
      } else if (layer.is_string()) {
        int value = S().layerResolver ? S().layerResolver(layer.get<std::string>()) : -1;
        if (value < 0) throw FieldError("unknown layer \"" + layer.get<std::string>() + "\"");
        object.SetLayer(value);
      } else {
        throw FieldError("layer must be a number or a layer name");
      }
    }
    if (desc.contains("active")) {
      bool active = true;
      FieldTraits<bool>::Load(active, desc["active"], none);
      object.SetActive(active);
    }
    Transform& t = object.GetTransform();
    if (desc.contains("position")) t.SetLocalPosition(detail::ReadVector<3>(desc["position"]));
    if (desc.contains("rotation")) t.SetLocalRotation(detail::ReadRotation(desc["rotation"]));
    if (desc.contains("scale")) t.SetLocalScale(detail::ReadVector<3>(desc["scale"]));
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& object, const std::string& component,
                         const std::string& message) const {
    std::string text = m_file + ": object \"" + object + "\" (" + where + ")";
    if (!component.empty()) text += ", component " + component;
    throw LoadError(text + ": " + message);
  }

  struct NullContext : FieldLoadContext {
    GameObject* ResolveObject(const nlohmann::json&) override { throw FieldError("no references here"); }
    GameObject* ResolveTemplate(const std::string&) override { throw FieldError("no references here"); }
  };

  std::string m_file;
  bool m_asTemplate;
  std::map<std::string, GameObject*> m_ids;
  std::vector<Pending> m_pending;
};

}  // namespace

// --- 3. templates and scenes ---------------------------------------------------------------------

GameObject* Assets::LoadTemplate(const std::string& resourcePath, std::string* error) {
  auto& cache = S().templates;
  auto it = cache.find(resourcePath);
  if (it != cache.end())
    if (auto* object = static_cast<GameObject*>(it->second.GetObject())) return object;
  std::filesystem::path file = ResourceFile(resourcePath);
  nlohmann::json doc;
  Status read = ReadJson(file, doc);
  auto fail = [&](const std::string& message) -> GameObject* {
    if (error != nullptr) *error = message;
    return nullptr;
  };
  if (!read) return fail("template \"" + resourcePath + "\": " + read.error);
  if (!doc.is_object() || !doc.contains("root")) return fail(file.string() + ": a template file needs a \"root\" object");
  try {
    Builder builder(file.string(), true);
    GameObject* root = builder.Build(doc["root"], nullptr, "root");
    builder.ApplyFields();
    cache[resourcePath] = RefBase(root);
    return root;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

Status Assets::LoadScene(const std::string& name, Scene& scene) {
  std::filesystem::path file = File("Scenes/" + name + ".json");
  nlohmann::json doc;
  Status read = ReadJson(file, doc);
  if (!read) return read;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return Status::Fail(file.string() + ": a scene file needs an \"objects\" array");
  World& world = World::Current();
  std::vector<GameObject*> roots;
  try {
    Builder builder(file.string(), false);
    const auto& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
      roots.push_back(builder.Build(objects[i], nullptr, "objects[" + std::to_string(i) + "]"));
    builder.ApplyFields();
  } catch (const std::exception& e) {
    for (GameObject* root : roots) world.DestroyImmediate(root);
    return Status::Fail(e.what());
  }
  world.PlaceInScene(scene, roots);
  return Status::Ok();
}

void Assets::InstallSceneLoader(World& world) {
  world.SetSceneLoader([](const std::string& name, Scene& scene) { return LoadScene(name, scene); });
}

}  // namespace Engine
