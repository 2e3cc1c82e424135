#pragma once
/// The scene's audio designer data for the audio manager: the mixer file, the names of its four
/// snapshots and the sound list.
///
/// In a scene file:
///   { "type": "AudioInterface", "fields": { "m_audioMixer": "Audio/Mixer.json",
///     "m_allSnapshot": "All", "m_noneSnapshot": "None", "m_musicSnapshot": "MusicOnly",
///     "m_sfxSnapshot": "SFXOnly", "m_audioSoundList": "Audio/SoundList.json" } }

#include <memory>
#include <string>

#include "audio/audio_manager.h"
#include "platform/scene/component.h"

namespace PlumekAudio::Interface {

class AudioInterface : public Engine::Component, public AudioManager::IDelegate {
public:
  /// The world's mixer (null without an audio system), built from m_audioMixer while it has no
  /// groups; a bad file is logged once with this component and leaves the mixer without groups.
  Engine::AudioMixer* GetAudioMixer() override;
  Engine::MixerSnapshotId GetAllSnapshot() override { return Snapshot(m_allSnapshot); }
  Engine::MixerSnapshotId GetNoneSnapshot() override { return Snapshot(m_noneSnapshot); }
  Engine::MixerSnapshotId GetMusicSnapshot() override { return Snapshot(m_musicSnapshot); }
  Engine::MixerSnapshotId GetSFXSnapshot() override { return Snapshot(m_sfxSnapshot); }
  const AudioSoundList* GetAudioSoundList() override { return m_audioSoundList.get(); }

  static void DescribeFields(Engine::FieldList<AudioInterface>& f);

  std::string m_audioMixer;     ///< Mixer file under the asset root; empty: the mixer as it is.
  std::string m_allSnapshot;    ///< Snapshot with music and effects audible.
  std::string m_noneSnapshot;   ///< Both silent.
  std::string m_musicSnapshot;  ///< Music only.
  std::string m_sfxSnapshot;    ///< Effects only.
  std::shared_ptr<const AudioSoundList> m_audioSoundList;  ///< The sound list data asset.

private:
  Engine::MixerSnapshotId Snapshot(const std::string& name);
  bool m_mixerReported = false;
};

}  // namespace PlumekAudio::Interface
