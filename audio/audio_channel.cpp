#include "audio/audio_channel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/time.h"

namespace PlumekAudio {

namespace {
constexpr float VOLUME_TOLERANCE = 1e-5f;
bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= VOLUME_TOLERANCE; }
}  // namespace

void AudioChannel::Init(Engine::AudioMixer& mixer, Engine::MixerGroupId group) {
  if (m_mixer != nullptr) m_mixer->DestroySource(m_audioSource);
  m_mixer = &mixer;
  m_audioMixerGroup = group;
  Engine::AudioSourceSettings settings;
  settings.group = group;
  m_audioSource = mixer.CreateSource(settings);
}

void AudioChannel::SetLooping(bool looping) {
  if (m_mixer != nullptr) m_mixer->SetLoop(m_audioSource, looping);
}

void AudioChannel::Play(const AudioClipReference& clip, uint64_t delay, bool force, bool looping, Callback callback,
                        float pitch) {
  if (clip.audioClip == nullptr || m_mixer == nullptr) return;
  if (m_mixer->IsPlaying(m_audioSource) && !force) return;
  m_mixer->SetClip(m_audioSource, clip.audioClip);
  m_mixer->SetPitch(m_audioSource, pitch);
  m_callback = std::move(callback);
  m_mixer->SetVolume(m_audioSource, m_baseVolume * clip.volume);
  m_mixer->SetLoop(m_audioSource, looping);
  StartRoutine(OnClipEnd(static_cast<float>(clip.audioClip->Length())));
  if (delay == 0)
    m_mixer->Play(m_audioSource);
  else
    m_mixer->PlayDelayedSamples(m_audioSource, delay);
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch) {
  if (clip.audioClip == nullptr || m_mixer == nullptr) return;
  m_mixer->PlayOneShot(m_audioSource, clip.audioClip, clip.volume * volume);
  m_mixer->SetPitch(m_audioSource, pitch);
}

void AudioChannel::Stop() {
  if (m_mixer != nullptr) m_mixer->Stop(m_audioSource);
}

void AudioChannel::Pause(float time) {
  m_channelPaused = true;
  if (m_mixer == nullptr) return;
  // Any change ends a running fade: left alone, a fade to silence would pause the source again
  // after an immediate Unpause, and the channel would call itself unpaused while silent.
  if (m_pauseFn) StopRoutine(m_pauseFn);
  if (NearlyEqual(time, 0.0f)) {
    m_mixer->Pause(m_audioSource);
    return;
  }
  m_pauseFn = StartRoutine(Lerp(0.0f, time));
}

void AudioChannel::Unpause(float time) {
  m_channelPaused = false;
  if (m_mixer == nullptr) return;
  if (m_pauseFn) StopRoutine(m_pauseFn);
  if (NearlyEqual(time, 0.0f)) {
    m_mixer->UnPause(m_audioSource);
    return;
  }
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
  // The mixer keeps source volumes in 0..1; a target outside would never be reached.
  volume = std::clamp(volume, 0.0f, 1.0f);
  Engine::AudioMixer& mixer = *m_mixer;
  const Engine::AudioSourceId source = m_audioSource;
  const float start = mixer.Volume(source);
  if (start <= 0.0f && volume > 0.0f) mixer.UnPause(source);  // it was paused silent
  const float speed = std::fabs(volume - start) / time;
  while (true) {
    const float current = mixer.Volume(source);
    if (NearlyEqual(current, volume)) {
      mixer.SetVolume(source, volume);
      if (volume <= 0.0f) mixer.Pause(source);
      co_return;
    }
    const float step = speed * Engine::Time::DeltaTime();
    mixer.SetVolume(source, current < volume ? std::min(current + step, volume) : std::max(current - step, volume));
    co_await Engine::NextFrame{};
  }
}

void AudioChannel::OnDestroyed() {
  if (m_mixer != nullptr) m_mixer->DestroySource(m_audioSource);
  m_mixer = nullptr;
  BaseBehaviour::OnDestroyed();
}

}  // namespace PlumekAudio
