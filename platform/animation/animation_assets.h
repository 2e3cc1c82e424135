#pragma once
/// Where animation files live and how they are read: a resource path such as "Animations/PopupIntro"
/// names the file <root>/Animations/PopupIntro.json. Loaded assets are cached by resource path, so
/// every animator using a controller shares one copy.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/status.h"

namespace Engine {

/// A loaded asset, or none with the message that says which file and field are at fault.
template <class T>
struct [[nodiscard]] AssetResult {
  std::shared_ptr<T> asset;
  Status status;
  explicit operator bool() const { return asset != nullptr; }
};

/// Sets the folder that animation resource paths are relative to (default "assets", relative to
/// the working directory) and forgets every cached animation asset.
void SetAnimationAssetRoot(std::filesystem::path root);
/// The folder that animation resource paths are relative to.
const std::filesystem::path& AnimationAssetRoot();
/// The file a resource path names: <root>/<path>.json.
std::filesystem::path AnimationAssetFile(const std::string& resourcePath);
/// Forgets every cached clip and controller (the test world does this between tests).
void ClearAnimationAssetCache();

namespace detail {
/// Reads and parses a JSON file; the message names the file and what is wrong with it.
Status ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out);
/// The cached asset under `key` ("<kind>:<resource path>"), or null.
std::shared_ptr<void> FindCachedAsset(const std::string& key);
void StoreCachedAsset(const std::string& key, std::shared_ptr<void> asset);
}  // namespace detail

}  // namespace Engine
