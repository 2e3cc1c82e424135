// Asset files. Sections: 1. paths and JSON reading  2. the object builder  3. templates and scenes
#include "platform/assets/assets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_cache.h"
#include "platform/scene/reset_list.h"
#include "platform/scene/world.h"

namespace Engine {

namespace {
// Loading a template or scene parses its JSON under a nesting limit, builds its objects, then
// fills their component fields, and a template named on the way is loaded in the middle of that.
// Each file being built has one OpenFile on a shared stack, so the levels of the files around it
// come off what the next one may use. When a file is finished, its reach is folded into `below` of
// the file that opened it. With own depths of 5, 4 and 3 in a chain, the reaches are 3, then 7,
// then 12.
struct OpenFile {
  std::string name;
  int depth = 0;  // levels of its own document
  int below = 0;  // levels the deepest chain of files it opened reaches
};

// Shared by the free functions, the Builder and the Assets methods. `loading` holds only templates
// and serves to find cycles; `open` also holds scenes and serves to count levels. `templates` and
// `templateReach` have the same keys and are cleared together.
struct AssetState {
  std::filesystem::path root = "assets";
  std::map<std::string, RefBase> templates;
  std::map<std::string, int> templateReach;  // levels a loaded template and what it opened reach
  std::vector<std::string> loading;  // templates being built now, outermost first
  std::vector<OpenFile> open;        // files being built now (NestingScope), outermost first
  std::string nestingFailure;        // the first nesting failure of the load under way
  std::function<int(const std::string&)> layerResolver;
};
AssetState& S() {
  static AssetState s_state;
  return s_state;
}
// Runs at static initialization and only adds the step. The root and the layer resolver are left
// as they are by a reset.
const bool s_registered = (ResetList::Add([] {
                              S().templates.clear();
                              S().templateReach.clear();
                            }),
                            true);

// Sums only each file's own depth. `below` describes files that are already finished and no longer
// surround the next read, so it has no place here.
int LevelsInUse() {
  int used = 0;
  for (const OpenFile& file : S().open) used += file.depth;
  return used;
}

// The files being built, for an error line: all of a short chain, the ends of a long one.
std::string OpenChain() {
  const auto& open = S().open;
  constexpr size_t ENDS = 3;
  std::string chain;
  for (size_t i = 0; i < open.size(); ++i) {
    // Ten open files print as 0, 1, 2, "... (4 more)", 7, 8, 9: at i = 3 the index jumps to 6 and
    // the loop's increment brings it to 7. Up to seven names are printed in full, so at least two
    // are ever left out.
    if (open.size() > 2 * ENDS + 1 && i == ENDS) {
      chain += " -> ... (" + std::to_string(open.size() - 2 * ENDS) + " more)";
      i = open.size() - ENDS - 1;
      continue;
    }
    chain += (chain.empty() ? "" : " -> ") + open[i].name;
  }
  return chain;
}

// Besides building the text, this records it as the failure of the load under way. Only the first
// is kept, and only while a file is open, because the closing of the outermost NestingScope is
// what clears it.
std::string NestingFailure(const std::string& file) {
  std::string message = file + ": nested deeper than " + std::to_string(Assets::MAX_NESTING) + " levels of arrays and objects";
  if (!S().open.empty()) message += ", counting the " + std::to_string(S().open.size()) + " files it is read from (" + OpenChain() + ")";
  // Files above this one wrap its failure in theirs; they report this line instead (Reported).
  if (!S().open.empty() && S().nestingFailure.empty()) S().nestingFailure = message;
  return message;
}

// Builds the document through the library's own builder (the one json::parse uses; its detail
// name has stayed the same through the library's 3.x releases), counting levels on the way:
// parsing stops at the first level past the limit, so no deeper value is ever built, copied,
// dumped or walked by anything recursive.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

public:
  // `true` lets the base class throw on a syntax error, which ReadJson catches. `limit` is what
  // the files already open have left over, not the full limit.
  DepthLimitedBuilder(nlohmann::json& root, int limit) : Base(root, true), m_limit(limit) {}
  // These methods hide the base class's instead of overriding them. That works because sax_parse
  // is a template on the handler's type and so calls them directly.
  bool start_object(std::size_t count) { return Enter() && Base::start_object(count); }
  bool start_array(std::size_t count) { return Enter() && Base::start_array(count); }
  bool end_object() {
    --m_depth;
    return Base::end_object();
  }
  bool end_array() {
    --m_depth;
    return Base::end_array();
  }
  bool TooDeep() const { return m_tooDeep; }
  int Depth() const { return m_deepest; }

private:
  // Returning false makes sax_parse stop without an exception, so the caller has to ask TooDeep()
  // afterwards. With a limit of 2, the third opening bracket of [[[1]]] raises m_depth to 3 and
  // parsing ends there.
  bool Enter() {
    m_deepest = std::max(m_deepest, ++m_depth);
    m_tooDeep = m_depth > m_limit;
    return !m_tooDeep;
  }
  int m_limit;
  int m_depth = 0;
  int m_deepest = 0;
  bool m_tooDeep = false;
};
}  // namespace

// --- 1. paths and JSON -------------------------------------------------------------------------

void Assets::SetRoot(const std::filesystem::path& root) {
  // Cached assets are keyed by their path under the root: under another root it names another file.
  if (root != S().root) AssetCaches::ClearAll();
  S().root = root;
}
const std::filesystem::path& Assets::Root() { return S().root; }

// Returns an empty path for one that leads out of the root. Normalizing first makes the test on
// the first element enough: "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b" and
// is refused. The check for an empty path keeps begin() from being dereferenced when there is no
// element.
std::filesystem::path Assets::File(const std::string& relativePath) {
  std::filesystem::path relative = std::filesystem::path(relativePath).lexically_normal();
  // A path from a file must stay inside the asset root.
  if (relative.is_absolute() || (!relative.empty() && *relative.begin() == ".."))
    return {};
  return S().root / relative;
}

std::filesystem::path Assets::ResourceFile(const std::string& resourcePath, const std::string& extension) {
  std::filesystem::path file = File("Resources/" + resourcePath);
  // An empty path must stay empty: with the extension added, ReadJson could no longer tell that
  // the path left the folder.
  if (file.empty()) return file;
  // `+=` appends the text without a separator, so "UI/Button" with ".json" ends in
  // "UI/Button.json", and a dot already in the name is kept.
  file += extension;
  return file;
}

// `depth`, when given, receives the deepest level of this document and is written only on success.
// The caller opens its NestingScope with that number after the read, so a file's own levels are
// not yet counted while it is parsed.
Result<nlohmann::json> Assets::ReadJson(const std::filesystem::path& file, int* depth) {
  if (file.empty()) return Fail("path leaves the asset folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file.string() + ": cannot open");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json value;
  DepthLimitedBuilder builder(value, MAX_NESTING - LevelsInUse());
  try {
    nlohmann::json::sax_parse(text.str(), &builder);
  } catch (const nlohmann::json::parse_error& e) {
    return Fail(file.string() + ": not valid JSON: " + e.what());
  }
  // A parse stopped by the limit leaves `value` half built and throws nothing, so this test has to
  // come before the value is used.
  if (builder.TooDeep()) return Fail(NestingFailure(file.string()));
  if (depth != nullptr) *depth = builder.Depth();
  return value;
}

Assets::NestingScope::NestingScope(const std::string& name, int depth) { S().open.push_back({name, depth, 0}); }

Assets::NestingScope::~NestingScope() {
  auto& open = S().open;
  // Read before the pop, because Reach() looks at the last entry of the stack, which must still be
  // this scope's own.
  const int reach = Reach();
  open.pop_back();
  // The maximum, not the sum: files opened one after another do not nest in each other, so only
  // the deepest chain counts.
  if (!open.empty()) open.back().below = std::max(open.back().below, reach);
  else S().nestingFailure.clear();  // the load is over
}

int Assets::NestingScope::Reach() const { return S().open.back().depth + S().open.back().below; }

// Gives the recorded nesting failure precedence over `message`. Otherwise each file of a long
// chain would wrap the error of the one below it and the line would grow with every level.
std::string Assets::NestingScope::Reported(const std::string& message) {
  return S().nestingFailure.empty() ? message : S().nestingFailure;
}

// Turns a layer name into its number; a negative result means the name is unknown. While no
// resolver is set, every layer given by name fails to load.
void Assets::SetLayerResolver(std::function<int(const std::string&)> resolver) {
  S().layerResolver = std::move(resolver);
}

void Assets::ClearCache() {
  S().templates.clear();
  S().templateReach.clear();
}

void Assets::UnloadUnused() { AssetCaches::UnloadUnused(); }

// --- 2. the object builder -----------------------------------------------------------------------

namespace {

// Its text already names the file, the object and the place in it, so LoadTemplate and BuildScene
// pass it on without a prefix of their own.
class LoadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Builds the objects of one file: first every object and component, then every field, so
/// references may point forward in the file.
class Builder : public FieldLoadContext {
public:
  Builder(std::string file, bool asTemplate) : m_file(std::move(file)), m_asTemplate(asTemplate) {}

  // Recursion per level of objects: their depth is bounded by the document's (ReadJson).
  GameObject* Build(const nlohmann::json& desc, GameObject* parent, const std::string& where) {
    if (!desc.is_object()) Fail(where, "", "", "an object description must be a JSON object");
    World& world = World::Current();
    GameObject* object = nullptr;
    std::string name;
    if (desc.contains("name")) {
      if (!desc["name"].is_string()) Fail(where, "", "", "\"name\" must be a string");
      name = desc["name"].get<std::string>();
    }
    if (desc.contains("template")) {
      if (!desc["template"].is_string()) Fail(where, name, "", "\"template\" must be a resource path");
      const std::string path = desc["template"].get<std::string>();
      // This check has to come before LoadTemplate. A template's root enters the cache as soon as
      // it exists, so LoadTemplate would return the half-built root here and it would be cloned
      // into itself.
      const auto& loading = S().loading;
      if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
        std::string chain;
        for (const std::string& p : loading) chain += p + " -> ";
        Fail(where, name, "", "template \"" + path + "\" contains itself: " + chain + path);
      }
      auto templ = Assets::LoadTemplate(path);
      if (!templ) Fail(where, name, "", templ.Error());
      object = world.CloneDetached(**templ).Get();
      // Tracked at once, so that a failure in any later step still destroys the object. For an
      // instance this covers the whole copied tree; objects under "children" are tracked by their
      // own Build call.
      Track(*object);
      if (m_asTemplate) world.MarkAsTemplate(*object);
      // An instance without a name, or with an empty one, keeps the name it was copied with,
      // whereas a plain object becomes "GameObject".
      if (!name.empty()) object->SetName(name);
    } else {
      object = (m_asTemplate ? world.CreateTemplateObject(name.empty() ? "GameObject" : name)
                             : world.CreateDetached(name.empty() ? "GameObject" : name))
                   .Get();
      Track(*object);
    }
    // Called before children, components and fields are read, so a field that names this template
    // can already find its root.
    if (parent == nullptr && m_onRoot) m_onRoot(object);
    const std::string label = object->Name();
    if (parent != nullptr) object->GetTransform().SetParent(&parent->GetTransform(), false);
    try {
      ReadObjectProperties(desc, *object);
    } catch (const FieldError& e) {
      Fail(where, label, "", e.what());
    }
    if (desc.contains("id")) {
      // Ids are compared as text, so 7 and "7" are duplicates. They belong to this builder alone:
      // a template's own file is read by another Builder, and its ids are not visible here.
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
        auto component = object->AddComponent(*type);
        if (c.contains("enabled")) {
          if (!c["enabled"].is_boolean()) Fail(where, label, typeName, "\"enabled\" must be true or false");
          component->SetEnabled(c["enabled"].get<bool>());
        }
        // Fields wait for ApplyFields because they may refer to objects further down the file. The
        // entry points into the JSON document, which must therefore outlive ApplyFields.
        if (c.contains("fields")) m_pending.push_back({component.Get(), &c["fields"], where, label});
      }
    }
    // Comes after the components and before the children. An override can thus reach a component
    // just added to the instance, its fields are applied after that component's own and win, and
    // its path finds only copied objects, not the children listed in this description.
    if (desc.contains("overrides")) {
      if (!desc.contains("template")) Fail(where, label, "", "\"overrides\" belong to an instance of a template");
      ApplyOverrides(desc["overrides"], *object, where, label);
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
      // The library's default object type sorts its keys, so fields load in alphabetical order,
      // not in the order of the file: "clip" comes before "speed" however they are written.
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

  // Called while fields load, when Build has seen the whole file and m_ids is complete; that is
  // what lets a reference point forward. A value that is not an object has no "ref" and gets the
  // same error.
  GameObject* ResolveObject(const nlohmann::json& value) override {
    if (!value.contains("ref")) throw FieldError("a reference needs \"ref\": id");
    std::string id = IdText(value["ref"]);
    auto it = m_ids.find(id);
    if (it == m_ids.end()) throw FieldError("no object with id \"" + id + "\" in this file");
    return it->second;
  }

  /// Called with each root as soon as it exists (templates register themselves while loading).
  void OnRoot(std::function<void(GameObject*)> onRoot) { m_onRoot = std::move(onRoot); }

  /// Destroys every object this builder made (after a failure).
  void DestroyAll() {
    World& world = World::Current();
    // Covers the objects of this file and the copies made for its instances. Templates loaded on
    // the way belong to their own builders and stay cached.
    for (const RefBase& ref : m_made) world.DestroyImmediate(ref.GetObject(), true);
    m_made.clear();
  }

  // May read and build another template in the middle of this file's ApplyFields. A template that
  // names itself gets its own root from the cache.
  GameObject* ResolveTemplate(const std::string& path) override {
    auto templ = Assets::LoadTemplate(path);
    if (!templ) throw FieldError(templ.Error());
    return templ->Get();
  }

private:
  // Both pointers are borrowed: the component from its object, the fields from the parsed
  // document. The two strings are copies kept for error messages.
  struct Pending {
    Component* component;
    const nlohmann::json* fields;
    std::string where;
    std::string object;
  };

  // A template instance's changes to the objects it copied: each entry names an object by its
  // path of child names below the instance ("" or none: the instance itself) and may give it an
  // id of this file, change its properties, and set fields of one of its components by type.
  void ApplyOverrides(const nlohmann::json& list, GameObject& instance, const std::string& where,
                      const std::string& label) {
    if (!list.is_array()) Fail(where, label, "", "\"overrides\" must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& entry = list[i];
      const std::string at = where + "/overrides[" + std::to_string(i) + "]";
      if (!entry.is_object()) Fail(at, label, "", "an override must be a JSON object");
      std::string path;
      if (entry.contains("path")) {
        if (!entry["path"].is_string()) Fail(at, label, "", "\"path\" must be a string of child names");
        path = entry["path"].get<std::string>();
      }
      // Entries take effect in order and paths use the current names. If entry 0 renames "Arm" to
      // "LeftArm", entry 1 has to write "LeftArm/Hand".
      GameObject* target = FindByPath(instance, path);
      if (target == nullptr) Fail(at, label, "", "the template has no object at \"" + path + "\"");
      const std::string targetLabel = path.empty() ? label : label + "/" + path;
      // Refuses misspelt keys, which would otherwise have no effect, and also keys that are valid
      // only in an object description, such as "children".
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        static const char* const KNOWN[] = {"path", "id", "component", "fields", "name", "tag",
                                            "layer", "active", "position", "rotation", "scale"};
        if (std::find(std::begin(KNOWN), std::end(KNOWN), it.key()) == std::end(KNOWN))
          Fail(at, targetLabel, "", "unknown override key \"" + it.key() + "\"");
      }
      try {
        ReadObjectProperties(entry, *target);
      } catch (const FieldError& e) {
        Fail(at, targetLabel, "", e.what());
      }
      if (entry.contains("name")) {
        if (!entry["name"].is_string()) Fail(at, targetLabel, "", "\"name\" must be a string");
        target->SetName(entry["name"].get<std::string>());
      }
      if (entry.contains("id")) {
        // Shares the map with the ids of ordinary objects, which makes a copied object a possible
        // target of references in this file.
        std::string id = IdText(entry["id"]);
        if (m_ids.count(id) != 0) Fail(at, targetLabel, "", "duplicate id \"" + id + "\"");
        m_ids[id] = target;
      }
      // True when exactly one of the two is present. An entry with neither only changes properties
      // and ends at the `continue` below.
      if (entry.contains("fields") != entry.contains("component"))
        Fail(at, targetLabel, "", "\"fields\" and \"component\" go together");
      if (!entry.contains("component")) continue;
      if (!entry["component"].is_string()) Fail(at, targetLabel, "", "\"component\" must be a type name");
      const std::string typeName = entry["component"].get<std::string>();
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (type == nullptr) Fail(at, targetLabel, typeName, "unknown component type");
      Component* component = nullptr;
      for (const auto& c : target->Components())
        if (&c->Type() == type) {
          component = c.get();
          break;
        }
      if (component == nullptr) Fail(at, targetLabel, typeName, "the object has no such component");
      m_pending.push_back({component, &entry["fields"], at, targetLabel});
    }
  }

  // For "Turret/Gun" the first round takes "Turret" and moves start to 7; the second finds no
  // slash, so min() gives the size 10, takes "Gun" and sets start to 11, which ends the loop. An
  // empty path returns the root and a missing name returns null. Among children of the same name
  // the first one is taken.
  static GameObject* FindByPath(GameObject& root, const std::string& path) {
    GameObject* current = &root;
    size_t start = 0;
    while (current != nullptr && start < path.size()) {
      const size_t slash = std::min(path.find('/', start), path.size());
      const std::string name = path.substr(start, slash - start);
      GameObject* next = nullptr;
      for (Transform* child : current->GetTransform().Children())
        if (child->Owner().Name() == name) {
          next = &child->Owner();
          break;
        }
      current = next;
      start = slash + 1;
    }
    return current;
  }

  static std::string IdText(const nlohmann::json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    throw FieldError("an id must be a string or an integer");
  }

  // Touches only what the description names, so an instance or an overridden object keeps its
  // copied values for the rest. Name and id are left to the callers.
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
        // Checked before narrowing, so 4294967297 is not taken for layer 1.
        const bool inside = layer.is_number_unsigned() ? layer.get<uint64_t>() <= 31
                                                       : layer.get<int64_t>() >= 0 && layer.get<int64_t>() <= 31;
        if (!inside) throw FieldError("layer " + layer.dump() + " outside 0..31");
        object.SetLayer(layer.get<int>());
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
    // Does nothing when the key is absent. Otherwise it puts the key in front of the reader's
    // error, since the reader knows only the value; Build then adds the file and object.
    auto property = [&](const char* key, auto read) {
      if (!desc.contains(key)) return;
      try {
        read(desc[key]);
      } catch (const FieldError& e) {
        throw FieldError(std::string(key) + ": " + e.what());
      }
    };
    property("position", [&](const nlohmann::json& v) { t.SetLocalPosition(detail::ReadVector<3>(v)); });
    property("rotation", [&](const nlohmann::json& v) { t.SetLocalRotation(detail::ReadRotation(v)); });
    property("scale", [&](const nlohmann::json& v) { t.SetLocalScale(detail::ReadVector<3>(v)); });
  }

  // Inside the class this hides the Fail that makes a Result, so errors here throw. A message
  // reads: file: object "Tank" (objects[2]/children[0]), component Gun: unknown component type.
  // Being noreturn, it lets the checks above go on without an else.
  [[noreturn]] void Fail(const std::string& where, const std::string& object, const std::string& component,
                         const std::string& message) const {
    std::string text = m_file + ": object \"" + object + "\" (" + where + ")";
    if (!component.empty()) text += ", component " + component;
    throw LoadError(text + ": " + message);
  }

  // Tags and flags are read by the same loaders as component fields, which ask for a context, but
  // at this point ids are incomplete, so any attempt to resolve a reference is an error.
  struct NullContext : FieldLoadContext {
    GameObject* ResolveObject(const nlohmann::json&) override { throw FieldError("no references here"); }
    GameObject* ResolveTemplate(const std::string&) override { throw FieldError("no references here"); }
  };

  // Walks the tree with its own stack and records each parent before its children.
  void Track(GameObject& root) {
    std::vector<Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      m_made.emplace_back(&t->Owner());
      for (Transform* child : t->Children()) stack.push_back(child);
    }
  }

  std::string m_file;
  bool m_asTemplate;
  std::vector<RefBase> m_made;
  std::function<void(GameObject*)> m_onRoot;
  std::map<std::string, GameObject*> m_ids;
  std::vector<Pending> m_pending;
};

}  // namespace

// --- 3. templates and scenes ---------------------------------------------------------------------

Result<Ref<GameObject>> Assets::LoadTemplate(const std::string& resourcePath) {
  auto fail = [](const std::string& message) -> Result<Ref<GameObject>> { return Fail(message); };
  auto& cache = S().templates;
  auto it = cache.find(resourcePath);
  if (it != cache.end()) {
    // An entry whose object no longer exists falls through, and the file is read again.
    if (auto* object = static_cast<GameObject*>(it->second.GetObject())) {
      // Loaded before, maybe from a shallower place: its levels count here as when it was read.
      const auto reach = S().templateReach.find(resourcePath);
      // A template still being built has no reach yet, so a reference to itself is returned
      // without being counted.
      if (reach != S().templateReach.end() && !S().open.empty()) {
        if (LevelsInUse() + reach->second > MAX_NESTING) return fail(NestingFailure(ResourceFile(resourcePath).string()));
        // Credits the cached levels to the file that asks, just as closing a NestingScope would
        // have done on a first load. Its own reach, saved later, then includes them.
        S().open.back().below = std::max(S().open.back().below, reach->second);
      }
      return Ref<GameObject>(object);
    }
  }
  auto& loading = S().loading;
  // Reached when the template is being loaded but has no root yet. If the root of A is an instance
  // of B and a field of B names A, A is not in the cache at that moment and the chain is reported
  // here.
  if (std::find(loading.begin(), loading.end(), resourcePath) != loading.end()) {
    std::string chain;
    for (const std::string& path : loading) chain += path + " -> ";
    return fail("template \"" + resourcePath + "\" contains itself: " + chain + resourcePath);
  }
  std::filesystem::path file = ResourceFile(resourcePath);
  int depth = 0;
  Result<nlohmann::json> read = ReadJson(file, &depth);
  if (!read) return fail(NestingScope::Reported("template \"" + resourcePath + "\": " + read.Error()));
  const nlohmann::json& doc = *read;
  if (!doc.is_object() || !doc.contains("root")) return fail(file.string() + ": a template file needs a \"root\" object");
  // Opened only after the read, since ReadJson subtracts the levels of all open files. It stays
  // until the function returns, so Reported and Reach below still see this load.
  NestingScope nesting(resourcePath, depth);
  loading.push_back(resourcePath);
  Builder builder(file.string(), true);
  // A field of the template that names the template itself resolves to its own root (as a
  // reference inside the tree, so each copy points at itself).
  builder.OnRoot([&](GameObject* root) { cache[resourcePath] = RefBase(root); });
  GameObject* root = nullptr;
  std::string message;
  try {
    root = builder.Build(doc["root"], nullptr, "root");
    builder.ApplyFields();
  } catch (const nlohmann::json::exception& e) {
    message = file.string() + ": " + e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  // Reached after success and failure alike, because the exceptions are caught above; a path left
  // in the list would make later loads report a cycle.
  loading.pop_back();
  if (!message.empty()) {
    // OnRoot put the unfinished root in the cache. It has to go along with the objects, or the
    // next request could find a template that failed.
    cache.erase(resourcePath);
    builder.DestroyAll();
    return fail(NestingScope::Reported(message));
  }
  S().templateReach[resourcePath] = nesting.Reach();
  return Ref<GameObject>(root);
}

// Builds the objects detached and hands back their roots; placing them in a scene is up to the
// caller. On failure the objects are destroyed and `roots` is emptied, so no pointer to them
// remains.
Status Assets::BuildScene(const std::string& name, std::vector<GameObject*>& roots) {
  std::filesystem::path file = File("Scenes/" + name + ".json");
  int depth = 0;
  Result<nlohmann::json> read = ReadJson(file, &depth);
  if (!read) return Status::Fail(NestingScope::Reported(read.Error()));
  const nlohmann::json& doc = *read;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return Status::Fail(file.string() + ": a scene file needs an \"objects\" array");
  NestingScope nesting("Scenes/" + name, depth);
  Builder builder(file.string(), false);
  std::string message;
  try {
    const auto& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
      roots.push_back(builder.Build(objects[i], nullptr, "objects[" + std::to_string(i) + "]"));
    // Runs once after all roots are built, so objects under different roots can refer to each
    // other.
    builder.ApplyFields();
  } catch (const nlohmann::json::exception& e) {
    message = file.string() + ": " + e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  if (!message.empty()) {
    builder.DestroyAll();
    roots.clear();
    return Status::Fail(NestingScope::Reported(message));
  }
  return Status::Ok();
}

Status Assets::LoadScene(const std::string& name, Scene& scene) {
  std::vector<GameObject*> roots;
  if (Status built = BuildScene(name, roots); !built) return built;
  // The scene is touched only when the whole file has been built, so a failed load adds nothing to
  // it.
  World::Current().PlaceInScene(scene, std::vector<Ref<GameObject>>(roots.begin(), roots.end()));
  return Status::Ok();
}

void Assets::InstallSceneLoader(World& world) {
  // Hands the world BuildScene and not LoadScene: the loader only returns roots and has no scene
  // to place them in.
  world.SetSceneLoader([](const std::string& name, std::vector<GameObject*>& roots) { return BuildScene(name, roots); });
}

}  // namespace Engine
