/*
 * Passes the facade's sound calls on to one shared AudioManager and builds that pair at start-up.
 * Effects and music take the same route and differ only in the channel the caller gives.
 */
#include "audio/audio_access.h"

namespace PlumekAudio {

void AudioAccess::PlaySFX(const AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
                          std::function<void()> callback, int channel, float pitch) {
  // Play takes the channel second, not near the end as here.
  m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void AudioAccess::PlayMusic(const AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
                            std::function<void()> callback, int channel, float pitch) {
  m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void AudioAccess::PlayOneShotSFX(const AudioClipReference& clip, float volume, int channel, float pitch) {
  m_audioManager->PlayOneShot(clip, channel, volume, pitch);
}

std::shared_ptr<AudioManager> StartAudio(AudioManager::IDelegate* del) {
  auto manager = std::make_shared<AudioManager>();
  manager->Initialise(del);
  // Installed after Initialise, so the facade does not hand out a manager that is not yet set up.
  PlumekCore::Umbrella::Instance().InitialiseAudioUmbrella(std::make_unique<AudioAccess>(manager));
  return manager;
}

}  // namespace PlumekAudio
