#pragma once
/// Audio clips as designer fields: a path under the asset root in files ("Audio/Shot.wav"), a
/// shared clip in memory. Each file is read once and shared by every field that names it.
///
///   AudioClipPtr m_clip;                                    // in a component
///   f.Field("m_clip", &MyComponent::m_clip);                // in its DescribeFields

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/fields.h"

namespace Engine {

template <>
struct AssetTraits<const AudioClip> {
  /// The clip of Assets::File(path); none with `error` naming the file and the fault.
  static AudioClipPtr Load(const std::string& path, std::string& error);
};

/// Forgets the clips read so far (registered with the reset list; sources keep theirs).
void ClearAudioClipCache();
/// Forgets the clips that only the cache holds.
void UnloadUnusedAudioClips();

}  // namespace Engine
