#pragma once
/// The facade's audio part, forwarding to one AudioManager, and the start of audio.

#include <memory>

#include "audio/audio_manager.h"
#include "core/umbrella/umbrella.h"

namespace PlumekAudio {

class AudioAccess final : public PlumekCore::Umbrella::AudioAccess {
public:
  explicit AudioAccess(std::shared_ptr<AudioManager> manager) : m_audioManager(std::move(manager)) {}

  void PlaySFX(const AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
               std::function<void()> callback, int channel, float pitch) override;
  void PlayMusic(const AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
                 std::function<void()> callback, int channel, float pitch) override;
  void PlayOneShotSFX(const AudioClipReference& clip, float volume, int channel, float pitch) override;
  void Stop(int channel) override { m_audioManager->Stop(channel); }
  const PlumekAudio::AudioSoundList* AudioSoundList() const override { return m_audioManager->AudioSoundList(); }
  bool SFXEnabled() const override { return m_audioManager->SFXEnabled(); }
  void SetSFXEnabled(bool enabled) override { m_audioManager->SetSFXEnabled(enabled); }
  bool MusicEnabled() const override { return m_audioManager->MusicEnabled(); }
  void SetMusicEnabled(bool enabled) override { m_audioManager->SetMusicEnabled(enabled); }

  AudioManager& Manager() const { return *m_audioManager; }

private:
  std::shared_ptr<AudioManager> m_audioManager;
};

/// Creates an AudioManager, initialises it with `del` (null: no channels) and installs it as the
/// facade's audio part, replacing an earlier one. The facade keeps the manager alive.
std::shared_ptr<AudioManager> StartAudio(AudioManager::IDelegate* del);

}  // namespace PlumekAudio
