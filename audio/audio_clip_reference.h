#pragma once
/// A sound as designers name it: a clip and the clip's own volume multiplier.
///
/// In asset files: { "audioClip": "Audio/Shot.wav", "volume": 0.8 } (a WAV file under the asset
/// root; null or absent for no clip).

#include <memory>
#include <string>

#include "platform/audio/audio_clip_asset.h"
#include "platform/scene/fields.h"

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
