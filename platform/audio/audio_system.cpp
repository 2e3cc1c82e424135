/*
 * Gives the mixer its output on construction and its elapsed time at each frame's end.
 */
#include "platform/audio/audio_system.h"

namespace Engine {

AudioSystem::AudioSystem(AudioOutput output) { m_mixer.Open(output); }

AudioMixer* AudioSystem::CurrentMixer() {
  World* world = World::CurrentOrNull();
  AudioSystem* system = world ? world->GetSystem<AudioSystem>() : nullptr;
  return system ? &system->m_mixer : nullptr;
}

void AudioSystem::EndFrame() {
  const double real = Time::RealTime();
  const float scale = Time::TimeScale();
  double dt = 0.0;
  if (scale > 0.0f) dt = Time::DeltaTime() / scale;
  else if (m_lastRealTime >= 0.0) dt = real - m_lastRealTime;
  m_lastRealTime = real;
  m_mixer.Update(dt);
}

}  // namespace Engine
