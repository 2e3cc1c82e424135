#include "platform/animation/animation_assets.h"

#include <unordered_map>

#include "platform/assets/assets.h"
#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<const void>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const void>> s_cache;
  static const bool s_registered = (ResetList::Add([] { s_cache.clear(); }), true);
  (void)s_registered;
  return s_cache;
}
}  // namespace

std::filesystem::path AnimationAssetFile(const std::string& resourcePath) {
  std::filesystem::path file = Assets::File(resourcePath);
  if (!file.empty()) file += ".json";
  return file;
}

void ClearAnimationAssetCache() { Cache().clear(); }

void UnloadUnusedAnimationAssets() {
  // A controller the cache drops lets go of its clips: repeat until nothing more goes.
  while (std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; }) > 0) {
  }
}

namespace detail {

std::shared_ptr<const void> FindCachedAsset(const std::string& key) {
  auto it = Cache().find(key);
  return it == Cache().end() ? nullptr : it->second;
}

void StoreCachedAsset(const std::string& key, std::shared_ptr<const void> asset) { Cache()[key] = std::move(asset); }

}  // namespace detail

}  // namespace Engine
