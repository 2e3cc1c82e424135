#pragma once
/// Plays every sound of the game: one channel per group of the mixer (0 master, 1 music,
/// 2 effects, 3 the upgrade sound's group), and the music and effects switches that choose which
/// of four mixer snapshots is active. The switches live in the save bucket "Audio".
///
///   auto audio = PlumekAudio::StartAudio(&audioInterface);     // the start-up does this
///   audio->Play(audio->AudioSoundList()->MusicMain, AudioManager::CHANNEL_MUSIC, 0, true, true);
///   audio->SetSFXEnabled(false);          // music snapshot at once; "SFX_ENABLED" stored as 0
///
/// A channel number outside the channels plays the sound once at the world origin, outside every
/// group (Play, PlayOneShot) or does nothing (Stop). A sound whose clip is none plays nothing, and
/// so does everything in a world without an audio system.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "audio/audio_channel.h"
#include "audio/audio_sound_list.h"
#include "core/utils/delegate_ref.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/object.h"

namespace PlumekAudio {

class AudioManager {
public:
  static constexpr int CHANNEL_ONESHOT = -1;
  static constexpr int CHANNEL_MASTER = 0;
  static constexpr int CHANNEL_MUSIC = 1;
  static constexpr int CHANNEL_SFX = 2;

  /// Save-data keys of the switches (bucket "Audio").
  static constexpr const char* MUSIC_ENABLED_KEY = "MUSIC_ENABLED";
  static constexpr const char* SFX_ENABLED_KEY = "SFX_ENABLED";

  using Callback = std::function<void()>;

  /// Supplies the mixer, its four snapshots and the sound list.
  class IDelegate {
  public:
    virtual ~IDelegate() = default;
    virtual Engine::AudioMixer* GetAudioMixer() = 0;
    virtual Engine::MixerSnapshotId GetAllSnapshot() = 0;    ///< Music and effects audible.
    virtual Engine::MixerSnapshotId GetNoneSnapshot() = 0;   ///< Both silent.
    virtual Engine::MixerSnapshotId GetMusicSnapshot() = 0;  ///< Music only.
    virtual Engine::MixerSnapshotId GetSFXSnapshot() = 0;    ///< Effects only.
    virtual const PlumekAudio::AudioSoundList* GetAudioSoundList() = 0;
  };

  /// Builds one channel per mixer group, reads both switches from the save data and applies the
  /// snapshot. With `del` null there are no channels and both switches stay on. A delegate that is
  /// a component counts as none once it is destroyed.
  void Initialise(IDelegate* del);

  bool MusicEnabled() const { return m_musicEnabled; }
  bool SFXEnabled() const { return m_sfxEnabled; }
  /// Sets the switch, applies the snapshot and stores both switches.
  void SetMusicEnabled(bool enabled);
  void SetSFXEnabled(bool enabled);
  void SetMusicEnable(bool enable) { SetMusicEnabled(enable); }

  /// The delegate's sound list; null without a delegate or list.
  const PlumekAudio::AudioSoundList* AudioSoundList() const;

  /// New channels, one per group of the delegate's mixer in the mixer's order; each on a scene
  /// object "{group} Channel ({i})" that survives scene loads. The channels (and objects) of an
  /// earlier call are destroyed first.
  void PopulateChannels();
  /// Makes the snapshot of the two switches active at once.
  void UpdateChannels();
  /// Stores both switches in the save data (reaching the disk at the next save of the buckets).
  void SaveAudioSettings();

  /// The none snapshot at once.
  void MuteForAds();
  void HandleAdStartedShow() { MuteForAds(); }
  void HandleAdShown(const std::string&) { UpdateChannels(); }
  void HandleAdFailedShow() { UpdateChannels(); }

  void Play(const AudioClipReference& clipRef, int channel = CHANNEL_MASTER, uint64_t delay = 0, bool force = true,
            bool looping = false, Callback callback = {}, float pitch = 1.0f);
  void PlayOneShot(const AudioClipReference& clip, int channel = CHANNEL_ONESHOT, float volume = 1.0f,
                   float pitch = 1.0f);
  /// Plays the clip once at the origin at full volume, outside every channel and group; the
  /// position and the clip's volume have no effect.
  void PlayClipAtPoint(const AudioClipReference& clip, glm::vec3 position = glm::vec3(0.0f));
  void Stop(int channel = CHANNEL_MASTER);

  /// These expect a valid channel number: IndexError otherwise.
  void SetLooping(int channel, bool looping);
  AudioChannel& GetChannel(int channel = CHANNEL_MASTER) const;
  Engine::AudioSource& GetAudioSourceForChannel(int channel) const;
  void PauseChannel(int channel = CHANNEL_MASTER, float time = 0.0f);
  void UnpauseChannel(int channel = CHANNEL_MASTER, float time = 0.0f);
  int ChannelCount() const { return static_cast<int>(m_channels.size()); }

  /// Sets the channel's source volume at once (time ≤ 0) or fades it there over `time` seconds
  /// through the routine runner; the last step lands exactly on `volume`.
  void SetChannelVolumeInTime(int channel, float volume, float time);
  /// The fade routine: `source` moves from its volume to `volume` in `time` seconds of game time;
  /// it ends early, doing nothing more, when the source is destroyed.
  static Engine::Routine SetVolumeInTime(Engine::AudioSource& source, float volume, float time);

  /// The delegate's mixer (the world's); null without a delegate or without audio in the world.
  Engine::AudioMixer* Mixer() const;

private:
  IDelegate* Delegate() const;
  /// Destroys the channel objects made so far and forgets them.
  void DestroyChannels();
  bool InRange(int channel) const { return channel >= 0 && channel < ChannelCount(); }

  PlumekCore::Utils::DelegateRef<IDelegate> m_delegate;
  std::vector<Engine::Ref<AudioChannel>> m_channels;
  bool m_sfxEnabled = true;
  bool m_musicEnabled = true;
};

}  // namespace PlumekAudio
