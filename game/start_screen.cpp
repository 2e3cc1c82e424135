#include "game/start_screen.h"

#include "audio/audio_sound_list.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "platform/scene/game_object.h"

void StartScreen::DescribeFields(Engine::FieldList<StartScreen>& f) {
  f.Inherit<UI::Screen>();
  f.Field("m_background", &StartScreen::m_background);
}

void StartScreen::OnFirstFrame() {
  // Without audio (or its sound list) there is nothing to play, as with every facade call.
  PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
  if (audio == nullptr || audio->AudioSoundList() == nullptr) return;
  Plumek::PlayMusic(audio->AudioSoundList()->MusicMain, 0, true, true, {}, 1, 1.0f);
}
