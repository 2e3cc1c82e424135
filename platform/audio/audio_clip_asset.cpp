/*
 * Turns asset paths into shared audio clips through a single cache, which is given ReadClip as its
 * loader.
 */
#include "platform/audio/audio_clip_asset.h"

#include "platform/assets/asset_cache.h"
#include "platform/assets/assets.h"

namespace Engine {

namespace {
Result<AudioClipPtr> ReadClip(const std::string& path) {
  const std::filesystem::path file = Assets::File(path);
  if (file.empty()) return Fail("audio clip \"" + path + "\" is not a path inside the asset folder");
  return AudioClip::Load(file);
}

AssetCache<const AudioClip>& Clips() {
  // Built on the first call, so loading does not depend on static initialisation order between
  // source files.
  static AssetCache<const AudioClip> s_cache("audio clip", ReadClip);
  return s_cache;
}
}  // namespace

Result<AudioClipPtr> AssetTraits<const AudioClip>::Load(const std::string& path) { return Clips().Load(path); }

}  // namespace Engine
