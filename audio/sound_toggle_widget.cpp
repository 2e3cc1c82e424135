/*
 * Reads the switches through the facade and mirrors the music one in two pictures.
 */
#include "audio/sound_toggle_widget.h"

#include "core/umbrella/umbrella.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

namespace {
PlumekCore::Umbrella::AudioAccess& Audio() {
  PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
  if (audio == nullptr) throw Engine::MissingReferenceError("the facade has no audio part");
  return *audio;
}
}  // namespace

void SoundToggleWidget::UpdateVisuals() {
  const bool on = Audio().MusicEnabled();
  m_on->SetActive(on);
  m_off->SetActive(!on);
}

void SoundToggleWidget::OnMusicTooglePressed() {
  PlumekCore::Umbrella::AudioAccess& audio = Audio();
  // Music alone decides the new value, so switches that differ are brought together: music off
  // with effects on turns both on.
  const bool value = !audio.MusicEnabled();
  audio.SetMusicEnabled(value);
  audio.SetSFXEnabled(value);
  UpdateVisuals();
}

}  // namespace PlumekGameplay
