#pragma once
/// Designer data on disk: scenes (`Scenes/NAME.json`), templates loadable by resource path
/// (`Resources/PATH.json`) and data assets, all JSON under one asset root.
///
///   Engine::Assets::SetRoot(CONVEYOR_ASSET_DIR);
///   Engine::Assets::InstallSceneLoader(world);         // world.LoadScene("Game") reads Scenes/Game.json
///   auto screen = Engine::Assets::LoadTemplate("Prefabs/Screens/StartScreen");   // Result<Ref<GameObject>>
///   if (!screen) Engine::Log::Error(screen.Error());
///
/// An object in a file:
///   { "id": "boot", "name": "Bootstrap", "tag": "Untagged", "layer": 0, "active": true,
///     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
///     "components": [ { "type": "Spinner", "enabled": true, "fields": { "m_speed": 90 } } ],
///     "children": [ ... ] }
/// or an instance of a template, its root's properties changed and its copied objects overridden:
///   { "id": "s", "template": "Prefabs/Cube", "name": "Cube 1", "position": [...], "active": false,
///     "overrides": [ { "component": "Spinner", "fields": { "m_speed": 45 } },
///                    { "path": "Label/Text", "id": "s_text", "active": false,
///                      "component": "Text", "fields": { "m_text": "FAST" } } ] }
/// An override names an object by its path of child names below the instance ("" or none: the
/// instance itself); it may give it an id of this file, change its name, tag, layer, active flag
/// and transform, and set some fields of one of its components, found by type. Fields it does
/// not name keep the template's values; references in it name this file's ids. An enumeration
/// field takes its value's name ("FIRE_RATIO") or number.
/// A reference field names an object of the same file by id, {"ref": "boot"}, or a template by path,
/// {"template": "Prefabs/Cube"}. A scene file is { "objects": [ ... ] }; a template file is
/// { "root": { ... } }. A broken file stops loading with one error naming the file, the object, the
/// component and the field. Designer data structs (level records, sound lists) load through
/// platform/assets/data_asset.h.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/result.h"
#include "platform/scene/object.h"
#include "platform/scene/status.h"

namespace Engine {

class GameObject;
class Scene;
class World;

class Assets {
public:
  /// Deepest nesting of JSON arrays and objects in a load, counted across the files it opens: a
  /// file read while another is being built (a template it instantiates or names, a data asset)
  /// starts below the whole depth of every file above it. So one limit covers values nested in one
  /// file, objects nested in objects (two levels each: "children" and the object), and chains of
  /// templates that name templates; a deeper file fails with the usual error naming it and the
  /// chain. It keeps every recursive walk of the loader, the JSON library and the scene graph
  /// well inside the stack.
  static constexpr int MAX_NESTING = 512;

  /// Sets the folder every asset path is read from; a new root empties the asset caches
  /// (platform/assets/asset_cache.h), whose keys are paths under the old one. Templates stay.
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();
  /// The file of a resource path with the given extension: Root()/Resources/PATH.EXT.
  static std::filesystem::path ResourceFile(const std::string& resourcePath, const std::string& extension = ".json");
  /// A file under the root (e.g. "Audio/shot.wav"), resolved without leaving the root.
  static std::filesystem::path File(const std::string& relativePath);

  /// Reads and parses a JSON file; fails with the path and the parser's line and column, or when
  /// it nests deeper than MAX_NESTING leaves below the files being built now (NestingScope).
  /// `depth`, when given, receives the document's depth (the arrays and objects nested in each other: 0 for a scalar, 2 for [[]]).
  static Result<nlohmann::json> ReadJson(const std::filesystem::path& file, int* depth = nullptr);

  /// Marks a file as being built, from a document of `depth` levels (from ReadJson): every file
  /// read while the scope lives starts below it. The loaders of files that may name other files
  /// (scenes, templates, data assets) keep one while they build.
  class NestingScope {
  public:
    NestingScope(const std::string& name, int depth);
    ~NestingScope();
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
    /// Levels this file and the deepest chain of files it opened reach, itself included.
    int Reach() const;
    /// `message`, or the nesting failure that caused it when there is one: the failure is
    /// reported once, by the innermost file, not wrapped again by each file above it.
    static std::string Reported(const std::string& message);
  };

  /// The template at a resource path, loaded once and kept; the failure names the file and what is wrong.
  static Result<Ref<GameObject>> LoadTemplate(const std::string& resourcePath);
  /// Builds the root objects of Scenes/NAME.json, detached; on failure nothing is left behind.
  static Status BuildScene(const std::string& name, std::vector<GameObject*>& roots);
  /// Builds the scene file Scenes/NAME.json into `scene`.
  static Status LoadScene(const std::string& name, Scene& scene);
  /// Makes `world.LoadScene` read scene files.
  static void InstallSceneLoader(World& world);
  /// Resolves layer names used in files ("FreeCube"); numbers are always accepted.
  static void SetLayerResolver(std::function<int(const std::string&)> resolver);
  /// Forgets loaded templates (they stay in memory until the world ends).
  static void ClearCache();
  /// Unloads every cached asset that nothing references any more: meshes, materials, textures,
  /// animation clips and controllers, audio clips. Templates stay (they are scene objects, and
  /// what their fields hold stays with them).
  static void UnloadUnused();
};

}  // namespace Engine
