#pragma once
/// A sound as designers name it: a clip and the clip's own volume multiplier.
///
/// In asset files: { "audioClip": "Audio/Shot.wav", "volume": 0.8 } (a WAV file under the asset
/// root; null or absent for no clip).

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/fields.h"

namespace Engine {

/// Clips as designer fields: a WAV file's path under the asset root, loaded once and shared.
template <>
struct AssetTraits<const AudioClip> {
  /// The clip at `path`, from the cache or the file; none with `error` naming the file and fault.
  static AudioClipPtr Load(const std::string& path, std::string& error);
};

}  // namespace Engine

namespace PlumekAudio {

struct AudioClipReference {
  Engine::AudioClipPtr audioClip;  ///< None: playing this sound does nothing.
  float volume = 1.0f;             ///< Multiplies the channel's volume when played.

  static void DescribeFields(Engine::FieldList<AudioClipReference>& f) {
    f.Field("audioClip", &AudioClipReference::audioClip);
    f.Field("volume", &AudioClipReference::volume);
  }
};

}  // namespace PlumekAudio
