#pragma once
/// How animation files are found and kept: a resource path such as "Animations/PopupIntro" names
/// the file Animations/PopupIntro.json under the asset root (Engine::Assets::Root()). Loaded clips
/// and controllers are cached by file, so every animator using a controller shares one copy.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/scene/status.h"

namespace Engine {

/// A loaded asset, or none with the message that says which file and field are at fault.
template <class T>
struct [[nodiscard]] AssetResult {
  std::shared_ptr<T> asset;
  Status status;
  explicit operator bool() const { return asset != nullptr; }
};

/// The file a resource path names: <asset root>/<path>.json; empty when the path would leave the
/// asset root.
std::filesystem::path AnimationAssetFile(const std::string& resourcePath);
/// Forgets every cached clip and controller (the test world does this between tests).
void ClearAnimationAssetCache();
/// Forgets the cached clips and controllers that only the cache holds.
void UnloadUnusedAnimationAssets();

namespace detail {
/// The cached asset under `key`, or null.
std::shared_ptr<const void> FindCachedAsset(const std::string& key);
void StoreCachedAsset(const std::string& key, std::shared_ptr<const void> asset);
}  // namespace detail

}  // namespace Engine
