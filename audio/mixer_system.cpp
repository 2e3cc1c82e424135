/*
 * Owns the world's mixer, configures it from a file and advances it each frame.
 */
#include "audio/mixer_system.h"

#include "platform/scene/time.h"

namespace PlumekAudio {

MixerSystem& MixerSystem::Of(Engine::World& world) {
  if (MixerSystem* system = world.GetSystem<MixerSystem>()) return *system;
  return world.AddSystem<MixerSystem>();
}

Engine::Status MixerSystem::ConfigureFrom(const std::filesystem::path& file) {
  // The group count doubles as the "already configured" mark. A file that fails to load adds no
  // groups, so a later call tries again.
  if (m_mixer.GroupCount() > 0) return Engine::Status::Ok();
  Engine::MixerSettingsResult settings = Engine::LoadMixerSettings(file);
  if (!settings) return Engine::Status::Fail(settings.error);
  return m_mixer.Configure(settings.settings);
}

void MixerSystem::BeginFrame() { m_mixer.Update(Engine::Time::DeltaTime()); }

}  // namespace PlumekAudio
