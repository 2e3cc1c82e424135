/*
 * Once per frame, asks the event system which control was pressed and plays the shared click sound
 * through the audio facade. It keeps no state of its own, so it relies on running after the
 * control was selected.
 */
#include "audio/audio_auto_button.h"

#include "audio/audio_manager.h"
#include "audio/audio_sound_list.h"
#include "platform/ui/event_system.h"
#include "core/umbrella/umbrella.h"
#include "platform/scene/game_object.h"

namespace PlumekAudio {

void AudioAutoButton::OnLateUpdate() {
  PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
  if (audio == nullptr || !audio->SFXEnabled()) return;
  const AudioSoundList* sounds = audio->AudioSoundList();
  if (sounds == nullptr || sounds->AutoButton.audioClip == nullptr) return;
  auto control = Engine::EventSystem::ControlPressedThisFrame();
  if (control == nullptr || control->CompareTag(DONT_TRIGGER_AUTO_SOUND_TAG)) return;
  audio->PlayOneShotSFX(sounds->AutoButton, 1.0f, AudioManager::CHANNEL_SFX, 1.0f);
}

}  // namespace PlumekAudio
