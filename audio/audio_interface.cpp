/*
 * Gives access to the world's mixer and its snapshots, filling the mixer from its settings file
 * the first time it is needed. Snapshot goes through GetAudioMixer, so the settings are loaded
 * before a name is looked up.
 */
#include "audio/audio_interface.h"

#include "audio/audio_sound_list.h"

#include "platform/audio/audio_system.h"
#include "platform/assets/assets.h"
#include "platform/scene/log.h"

namespace PlumekAudio::Interface {

void AudioInterface::DescribeFields(Engine::FieldList<AudioInterface>& f) {
  f.Field("m_audioMixer", &AudioInterface::m_audioMixer);
  f.Field("m_allSnapshot", &AudioInterface::m_allSnapshot);
  f.Field("m_noneSnapshot", &AudioInterface::m_noneSnapshot);
  f.Field("m_musicSnapshot", &AudioInterface::m_musicSnapshot);
  f.Field("m_sfxSnapshot", &AudioInterface::m_sfxSnapshot);
  f.Field("m_audioSoundList", &AudioInterface::m_audioSoundList);
}

Engine::AudioMixer* AudioInterface::GetAudioMixer() {
  Engine::AudioMixer* mixer = Engine::AudioSystem::CurrentMixer();
  // A mixer that already has groups counts as configured and is not loaded again.
  if (mixer == nullptr || m_audioMixer.empty() || mixer->GroupCount() > 0) return mixer;
  Engine::Result<Engine::MixerSettings> settings = Engine::LoadMixerSettings(Engine::Assets::File(m_audioMixer));
  Engine::Status status = settings ? mixer->Configure(*settings) : Engine::Status::Fail(settings.Error());
  // While the mixer has no groups, a failed load is tried again on the next call; the flag keeps
  // the error to one log line.
  if (!status && !m_mixerReported) {
    m_mixerReported = true;
    Engine::Log::Error("audio mixer \"" + m_audioMixer + "\": " + status.Error(), this);
  }
  return mixer;
}

Engine::MixerSnapshotId AudioInterface::Snapshot(const std::string& name) {
  Engine::AudioMixer* mixer = GetAudioMixer();
  return mixer != nullptr ? mixer->FindSnapshot(name) : Engine::MixerSnapshotId{};
}

}  // namespace PlumekAudio::Interface
