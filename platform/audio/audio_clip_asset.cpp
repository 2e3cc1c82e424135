#include "platform/audio/audio_clip_asset.h"

#include <map>

#include "platform/assets/assets.h"
#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
std::map<std::string, AudioClipPtr>& Cache() {
  static std::map<std::string, AudioClipPtr> s_cache = [] {
    ResetList::Add(ClearAudioClipCache);
    return std::map<std::string, AudioClipPtr>{};
  }();
  return s_cache;
}
}  // namespace

AudioClipPtr AssetTraits<const AudioClip>::Load(const std::string& path, std::string& error) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::filesystem::path file = Assets::File(path);
  if (file.empty()) {
    error = "audio clip \"" + path + "\" is not a path inside the asset folder";
    return nullptr;
  }
  AudioClipResult r = AudioClip::Load(file);
  if (!r) {
    error = r.error;
    return nullptr;
  }
  cache[path] = r.clip;
  return r.clip;
}

void ClearAudioClipCache() { Cache().clear(); }

void UnloadUnusedAudioClips() {
  std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace Engine
