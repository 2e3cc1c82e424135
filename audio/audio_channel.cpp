#include "audio/audio_channel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace PlumekAudio {

namespace {
constexpr float VOLUME_TOLERANCE = 1e-5f;
bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= VOLUME_TOLERANCE; }
}  // namespace

void AudioChannel::Init(Engine::MixerGroupId group) {
  m_audioMixerGroup = group;
  auto source = GetGameObject().AddComponent<Engine::AudioSource>();
  source->m_playOnAwake = false;
  source->SetOutputGroup(group);
  m_audioSource = source;
}

void AudioChannel::SetLooping(bool looping) { GetAudioSource().SetLoop(looping); }

void AudioChannel::Play(const AudioClipReference& clip, uint64_t delay, bool force, bool looping, Callback callback,
                        float pitch) {
  if (clip.audioClip == nullptr) return;
  Engine::AudioSource& source = GetAudioSource();
  if (source.IsPlaying() && !force) return;
  source.SetClip(clip.audioClip);
  source.SetPitch(pitch);
  m_callback = std::move(callback);
  source.SetVolume(m_baseVolume * clip.volume);
  source.SetLoop(looping);
  StartRoutine(OnClipEnd(static_cast<float>(clip.audioClip->Length())));
  if (delay == 0)
    source.Play();
  else
    source.PlayDelayedSamples(delay);
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch) {
  if (clip.audioClip == nullptr) return;
  Engine::AudioSource& source = GetAudioSource();
  source.PlayOneShot(clip.audioClip, clip.volume * volume);
  source.SetPitch(pitch);
}

void AudioChannel::Stop() { GetAudioSource().Stop(); }

void AudioChannel::Pause(float time) {
  m_channelPaused = true;
  // Any change ends a running fade: left alone, a fade to silence would pause the source again
  // after an immediate Unpause, and the channel would call itself unpaused while silent.
  if (m_pauseFn) StopRoutine(m_pauseFn);
  if (NearlyEqual(time, 0.0f)) {
    GetAudioSource().Pause();
    return;
  }
  m_pauseFn = StartRoutine(Lerp(0.0f, time));
}

void AudioChannel::Unpause(float time) {
  m_channelPaused = false;
  if (m_pauseFn) StopRoutine(m_pauseFn);
  if (NearlyEqual(time, 0.0f)) {
    GetAudioSource().UnPause();
    return;
  }
  // A Pause(0) leaves the source paused at its volume; the fade below would start there and
  // never reach the silent-start resume of Lerp.
  GetAudioSource().UnPause();
  m_pauseFn = StartRoutine(Lerp(m_baseVolume, time));
}

Engine::Routine AudioChannel::OnClipEnd(float delay) {
  co_await Engine::WaitSeconds{delay};
  if (m_callback) {
    // The callback may start another Play, which replaces m_callback while this one runs.
    Callback callback = m_callback;
    callback();
  }
}

Engine::Routine AudioChannel::Lerp(float volume, float time) {
  // Source volumes stay in 0..1; a target outside would never be reached.
  volume = std::clamp(volume, 0.0f, 1.0f);
  const float start = GetAudioSource().Volume();
  if (start <= 0.0f && volume > 0.0f) GetAudioSource().UnPause();  // it was paused silent
  const float speed = std::fabs(volume - start) / time;
  while (true) {
    Engine::AudioSource& source = GetAudioSource();
    const float current = source.Volume();
    if (NearlyEqual(current, volume)) {
      source.SetVolume(volume);
      if (volume <= 0.0f) source.Pause();
      co_return;
    }
    const float step = speed * Engine::Time::DeltaTime();
    source.SetVolume(current < volume ? std::min(current + step, volume) : std::max(current - step, volume));
    co_await Engine::NextFrame{};
  }
}

}  // namespace PlumekAudio
