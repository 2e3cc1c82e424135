#pragma once
/// Audio components: a source that owns one voice of the world's mixer, and the listener.
///
///   auto source = object->AddComponent<Engine::AudioSource>();
///   source->SetOutputGroup(mixer.FindGroup("SFX"));
///   source->SetClip(shot);
///   source->Play();
///
/// The voice is made when the component is created and freed when it is destroyed; disabling the
/// component (or deactivating its object) stops it, enabling it plays the clip when "play on
/// awake" is set. A spatial source follows its object's world position every frame. Without an
/// AudioSystem in the world every operation does nothing and IsPlaying() is false.

#include <string>

#include "platform/audio/audio_clip_asset.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace Engine {

class AudioSource : public Component {
public:
  // Designer fields.
  AudioClipPtr m_clip;        ///< "Audio/Shot.wav" in files.
  std::string m_outputGroup;  ///< Mixer group name; empty: straight to the output.
  float m_volume = 1.0f;      ///< Linear 0..1.
  float m_pitch = 1.0f;
  bool m_loop = false;
  bool m_playOnAwake = true;  ///< Plays the clip whenever the component becomes enabled.
  bool m_spatial = false;     ///< Heard from the object's world position.

  static void DescribeFields(FieldList<AudioSource>& f);

  void Play();
  void PlayDelayed(double seconds);
  /// Delay counted in samples of a 44.1 kHz stream.
  void PlayDelayedSamples(uint64_t samples);
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  double Time() const;         ///< Seconds into the clip.
  uint64_t TimeSamples() const;

  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return m_clip; }
  void SetVolume(float volume);
  float Volume() const { return m_volume; }
  void SetPitch(float pitch);
  float Pitch() const { return m_pitch; }
  void SetLoop(bool loop);
  bool Loop() const { return m_loop; }
  void SetSpatial(bool spatial);
  /// Routes the source into a group of the world's mixer (none: straight to the output).
  void SetOutputGroup(MixerGroupId group);
  MixerGroupId OutputGroup() const { return m_group; }
  /// The mixer voice; none before creation, after destruction or without an AudioSystem.
  AudioSourceId Voice() const { return m_voice; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateUpdate() override;
  void OnDestroyed() override;

private:
  AudioSourceId m_voice;
  MixerGroupId m_group;
};

/// Where sounds are heard from: the mixer's listener follows this object's transform. One per world.
class AudioListener : public Component {
public:
  void OnEnabled() override;
  void OnLateUpdate() override;
};

/// Registers AudioSource and AudioListener so asset files can name them.
void RegisterAudioSourceComponents();

}  // namespace Engine
