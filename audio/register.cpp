/*
 * Connects the audio library to the engine's registries and the core's start-up slots, so the core
 * can start audio and play a sound through stored functions.
 */
#include "audio/register.h"

#include "audio/audio_access.h"
#include "audio/audio_auto_button.h"
#include "audio/audio_interface.h"
#include "audio/sound_toggle_widget.h"
#include "core/bootstrap/core_service_factories.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/ui/bound_event.h"

namespace PlumekAudio {

void RegisterAudioComponents() {
  Engine::ComponentRegistry::Register<AudioChannel>();
  Engine::ComponentRegistry::Register<Interface::AudioInterface>();
  Engine::ComponentRegistry::Register<AudioAutoButton>();
  Engine::ComponentRegistry::Register<PlumekGameplay::SoundToggleWidget>();
  // Scene files bind the button by this exact string, so its spelling must stay in step with them.
  Engine::MethodRegistry::Register("OnMusicTooglePressed", &PlumekGameplay::SoundToggleWidget::OnMusicTooglePressed);
}

void InstallAudioServices() {
  PlumekCore::CoreServiceFactories& slots = PlumekCore::CoreServiceFactories::Get();
  // Takes the first live component that implements the delegate interface. With no object or no
  // match, StartAudio still runs, with null. Returning shared_ptr<void> keeps the audio type out
  // of the slot's signature.
  slots.initAudio = [](Engine::GameObject* audioInterface) -> std::shared_ptr<void> {
    AudioManager::IDelegate* del = nullptr;
    if (audioInterface != nullptr)
      for (const auto& component : audioInterface->Components())
        if (component->IsAlive())
          if ((del = dynamic_cast<AudioManager::IDelegate*>(component.get())) != nullptr) break;
    return StartAudio(del);
  };
  slots.playPopUpCloseSound = [] {
    // Looked up at every call, not captured, because the slot is filled before audio has started.
    PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
    if (audio == nullptr || audio->AudioSoundList() == nullptr) return;
    audio->PlaySFX(audio->AudioSoundList()->ButtonNegative, 0, true, false, {}, AudioManager::CHANNEL_SFX, 1.0f);
  };
}

}  // namespace PlumekAudio
