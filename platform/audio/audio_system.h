#pragma once
/// The world's audio: one mixer, advanced once per frame after everything else has run.
///
///   world.AddSystem<Engine::AudioSystem>(headless ? Engine::AudioOutput::NULL_DEVICE
///                                                 : Engine::AudioOutput::DEVICE);
///   Engine::AudioMixer* mixer = Engine::AudioSystem::CurrentMixer();   // null without one
///
/// Audio components find the mixer through the current world; a world without an AudioSystem
/// plays nothing and its audio components do nothing.

#include "platform/audio/audio_mixer.h"
#include "platform/scene/world.h"

namespace Engine {

class AudioSystem : public WorldSystem {
public:
  /// Opens the output at once (see AudioOutput for the fallbacks).
  explicit AudioSystem(AudioOutput output = AudioOutput::NULL_DEVICE);

  AudioMixer& Mixer() { return m_mixer; }
  /// The mixer of the current world's AudioSystem, or null when there is no world or system.
  static AudioMixer* CurrentMixer();

  /// Advances the mixer by the frame's unscaled duration (the game's time scale does not slow
  /// sound; with the scale at 0 wall time is used).
  void EndFrame() override;
  /// Holds every sound while the application is paused (music and effects stop where they are)
  /// and lets them go on when it resumes.
  void ApplicationPaused(bool paused) override { m_mixer.SetAllPaused(paused); }

private:
  AudioMixer m_mixer;
  double m_lastRealTime = -1.0;
};

}  // namespace Engine
