#pragma once
/// Audio clips as designer fields: a path under the asset root in files ("Audio/Shot.wav"), a
/// shared clip in memory. Each file is read once and shared by every field that names it; the
/// cache is an asset cache, so `Assets::UnloadUnused` and the reset list reach it.
///
///   Engine::AudioClipPtr m_clip;                            // in a component
///   f.Field("m_clip", &MyComponent::m_clip);                // in its DescribeFields

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/fields.h"

namespace Engine {

template <>
struct AssetTraits<const AudioClip> {
  /// The clip of Assets::File(path), read once and shared; the failure names the file and the fault.
  static Result<AudioClipPtr> Load(const std::string& path);
};

}  // namespace Engine
