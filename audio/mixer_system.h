#pragma once
/// The world's audio mixer: one per world, advanced by the frame's game time at the start of
/// every frame, so what it tracks (playing, positions, delayed starts, fades of snapshots) moves
/// with the game and a headless run hears exactly what a windowed one would.
///
///   Engine::AudioMixer& mixer = PlumekAudio::MixerSystem::Of(world).Mixer();
///   mixer.Open(Engine::AudioOutput::DEVICE);      // the application; without it, state only

#include <filesystem>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/world.h"

namespace PlumekAudio {

class MixerSystem final : public Engine::WorldSystem {
public:
  /// The world's mixer system, added on first use.
  static MixerSystem& Of(Engine::World& world);

  Engine::AudioMixer& Mixer() { return m_mixer; }
  /// Builds the groups and snapshots from a mixer file once; later calls (or a mixer configured
  /// otherwise) change nothing and succeed. Fails with the file and the entry at fault.
  Engine::Status ConfigureFrom(const std::filesystem::path& file);

  void BeginFrame() override;

private:
  Engine::AudioMixer m_mixer;
};

}  // namespace PlumekAudio
