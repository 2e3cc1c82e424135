#include "game/hit_sound.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_sound_list.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/process_state.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/time.h"

namespace {

struct Streak {
  double lastHit = -1e9;    // game time of the last hit counted
  double lastSound = -1e9;  // game time of the last sound played
  int step = 0;             // semitones above the clip of the next sound
  // A source of its own in the effects group: the effects channel's pitch belongs to the shots.
  Engine::AudioMixer* mixer = nullptr;
  Engine::AudioSourceId source;
};

Streak& State() {
  static PlumekCore::Utils::ProcessState<Streak> s_streak;
  return s_streak.Get();
}

}  // namespace

float HitSound::PitchFor(int step) { return std::pow(2.0f, static_cast<float>(std::clamp(step, 0, TOP_STEP)) / 12.0f); }

int HitSound::Step() {
  const Streak& s = State();
  return Engine::Time::GameTime() - s.lastHit <= STREAK_WINDOW ? s.step : 0;
}

void HitSound::Play() {
  Streak& s = State();
  const double now = Engine::Time::GameTime();
  if (now - s.lastHit > STREAK_WINDOW) s.step = 0;
  s.lastHit = now;
  if (now - s.lastSound < MIN_GAP) return;
  s.lastSound = now;
  const int step = s.step;
  s.step = std::min(s.step + 1, TOP_STEP);
  auto* audio = PlumekCore::Umbrella::Instance().Audio();
  Engine::AudioMixer* mixer = Engine::AudioSystem::CurrentMixer();
  if (audio == nullptr || audio->AudioSoundList() == nullptr || mixer == nullptr) return;
  const PlumekAudio::AudioClipReference& clip = audio->AudioSoundList()->CubeHit;
  if (!clip.audioClip) return;
  if (s.mixer != mixer || !mixer->IsValid(s.source)) {
    Engine::AudioSourceSettings settings;
    settings.group = mixer->FindGroup("SFX");
    s.mixer = mixer;
    s.source = mixer->CreateSource(settings);
  }
  mixer->SetPitch(s.source, PitchFor(step));
  mixer->PlayOneShot(s.source, clip.audioClip, clip.volume);
}
