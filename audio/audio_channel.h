#pragma once
/// One channel of the audio manager: a component with an audio source of its own on its scene
/// object, routed into one group of the mixer, so that group's volume (and the active snapshot)
/// applies to it.
///
///   channel->Play(sounds.MusicMain, 0, true, true);  // looping music
///   channel->Pause(0.5f);                            // fades to silence in 0.5 s, then pauses
///   channel->Unpause(0.5f);                          // resumes, back to the base volume

#include <functional>

#include "audio/audio_clip_reference.h"
#include "core/bootstrap/base_behaviour.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"

namespace PlumekAudio {

class AudioChannel : public PlumekCore::BaseBehaviour {
public:
  using Callback = std::function<void()>;

  /// Adds the channel's audio source to its scene object, feeding `group` of the world's mixer.
  void Init(Engine::MixerGroupId group);

  /// The base volume (linear 0..1) that the next Play multiplies by the clip's volume.
  void SetVolume(float volume = 1.0f) { m_baseVolume = volume; }
  float GetVolume() const { return m_baseVolume; }
  bool GetChannelPaused() const { return m_channelPaused; }
  void SetLooping(bool looping);

  /// Plays `clip` after `delay` samples of a 44.1 kHz stream. Nothing for a clip that is none, or
  /// when the channel plays and `force` is false. `callback` runs one clip length after the call
  /// (also when looping, stopped or pitched), unless a later Play replaced it by then.
  void Play(const AudioClipReference& clip, uint64_t delay = 0, bool force = true, bool looping = false,
            Callback callback = {}, float pitch = 1.0f);
  /// Plays `clip` once over whatever the channel plays, at clip volume × `volume`; then sets the
  /// channel's pitch. Nothing for a clip that is none.
  void PlayOneShot(const AudioClipReference& clip, float volume = 1.0f, float pitch = 1.0f);
  void Stop();

  /// The channel's audio source; MissingReferenceError before Init or after it was destroyed.
  Engine::AudioSource& GetAudioSource() const { return m_audioSource.Checked(); }
  Engine::MixerGroupId GetAudioMixerGroup() const { return m_audioMixerGroup; }

  /// Marks the channel paused. A time of 0 pauses at once; otherwise the volume fades to 0 over
  /// `time` seconds and then the source pauses. Either way a running fade stops first.
  void Pause(float time = 0.0f);
  /// Clears the pause mark. A time of 0 resumes at once (at the volume the source has); otherwise
  /// the source resumes and its volume fades up to the base volume over `time` seconds. Either way
  /// a running fade stops first.
  void Unpause(float time = 0.0f);

  /// Waits `delay` seconds, then calls the callback held at that moment.
  Engine::Routine OnClipEnd(float delay);
  /// Moves the source's volume linearly to `volume` over `time` seconds (see Pause, Unpause).
  Engine::Routine Lerp(float volume, float time);

  static void DescribeFields(Engine::FieldList<AudioChannel>& f) {
    f.Field("m_baseVolume", &AudioChannel::m_baseVolume);
  }

private:
  float m_baseVolume = 1.0f;
  Engine::Ref<Engine::AudioSource> m_audioSource;
  Callback m_callback;
  Engine::MixerGroupId m_audioMixerGroup;
  bool m_channelPaused = false;
  Engine::RoutineHandle m_pauseFn;
};

}  // namespace PlumekAudio
