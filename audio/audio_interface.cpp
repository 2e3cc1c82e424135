#include "audio/audio_interface.h"

#include "audio/mixer_system.h"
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
  MixerSystem& system = MixerSystem::Of(Engine::World::Current());
  if (!m_audioMixer.empty()) {
    Engine::Status status = system.ConfigureFrom(Engine::Assets::File(m_audioMixer));
    if (!status && !m_mixerReported) {
      m_mixerReported = true;
      Engine::Log::Error("audio mixer: " + status.error, this);
    }
  }
  return &system.Mixer();
}

Engine::MixerSnapshotId AudioInterface::Snapshot(const std::string& name) {
  return GetAudioMixer()->FindSnapshot(name);
}

}  // namespace PlumekAudio::Interface
