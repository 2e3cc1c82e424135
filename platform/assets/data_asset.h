#pragma once
/// Designer data assets: a JSON file under the asset root holding one struct's fields (level
/// records, upgrade settings, experience tables, sound lists). The struct declares its fields once,
/// as a component does, and the one loader reads any such type:
///
///   struct LevelData {
///     int m_objectCount = 0;
///     std::vector<Engine::Ref<Engine::GameObject>> m_objects;   // {"template": "Prefabs/Duck"}
///     static void DescribeFields(Engine::FieldList<LevelData>& f) {
///       f.Field("m_objectCount", &LevelData::m_objectCount).Field("m_objects", &LevelData::m_objects);
///     }
///   };
///   Engine::Result<std::shared_ptr<const LevelData>> level = Engine::LoadDataAsset<LevelData>("Data/Levels/Level1.json");
///
/// The file is a JSON object of the struct's fields ({"m_objectCount": 3, "m_objects": [...]});
/// fields it leaves out keep their defaults. Nested structs, vectors, assets and template
/// references read as in scene files; a data asset names no scene objects. Each path is loaded
/// once and shared. A designer field `std::shared_ptr<const LevelData>` holds the path in files and
/// loads through this loader when this header is included where the field is declared.

#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset_cache.h"
#include "platform/scene/fields.h"
#include "platform/scene/result.h"

namespace Engine {

/// A struct that can be a data asset: it declares its designer fields and is not a scene object.
template <class T>
concept DataAssetType = std::is_class_v<T> && !std::is_const_v<T> && !std::is_base_of_v<Object, T> &&
                        std::is_default_constructible_v<T> && requires(FieldList<T>& f) { T::DescribeFields(f); };

namespace detail {
/// Reads the data asset file `path` (under the asset root) and fills a fresh value through
/// `build`; the failure names the file and the field at fault.
Result<std::shared_ptr<const void>> ReadDataAsset(
    const std::string& path, const std::function<std::shared_ptr<const void>(const nlohmann::json&, FieldLoadContext&)>& build);
}  // namespace detail

/// The data asset of type T at `path` under the asset root, with its extension
/// ("Data/Levels/Level1.json"); loaded once per path and shared by every caller.
template <DataAssetType T>
Result<std::shared_ptr<const T>> LoadDataAsset(const std::string& path) {
  static AssetCache<const T> s_cache("data asset", [](const std::string& p) -> Result<std::shared_ptr<const T>> {
    auto read = detail::ReadDataAsset(p, [](const nlohmann::json& json, FieldLoadContext& context) {
      auto value = std::make_shared<T>();
      FieldTraits<T>::Load(*value, json, context);
      return std::shared_ptr<const void>(std::move(value));
    });
    if (!read) return read.AsFailure();
    return std::static_pointer_cast<const T>(*read);
  });
  return s_cache.Load(path);
}

/// Data assets as designer fields: `std::shared_ptr<const T>` loads T's file by path.
template <DataAssetType T>
struct AssetTraits<const T> {
  static Result<std::shared_ptr<const T>> Load(const std::string& path) { return LoadDataAsset<T>(path); }
};

}  // namespace Engine
