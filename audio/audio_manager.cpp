/*
 * Channels are kept in the order of the mixer's groups, so a channel number is simply an index
 * into that list, and playback calls go to the channel found there. Initialise stores the
 * delegate, rebuilds the channels, reads the saved switches and then applies a snapshot; before it
 * runs the list is empty and GetChannel throws for any number. The two switches are the shared
 * state: the setters change them, UpdateChannels reduces them to one snapshot, and
 * SaveAudioSettings writes them back.
 */
#include "audio/audio_manager.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "core/bootstrap/routine_runner.h"
#include "core/umbrella/umbrella.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace PlumekAudio {

namespace {

// Holds a Ref instead of a plain reference because the source can be destroyed while the routine
// is suspended. Fading from 1.0 to 0.0 over 0.5 s with frames of 0.25 s sets 0.5, then 0.0.
Engine::Routine FadeVolume(Engine::Ref<Engine::AudioSource> source, float volume, float time) {
  const float initial = source->Volume();
  float timer = 0.0f;
  while (timer < time) {
    timer += Engine::Time::DeltaTime();
    // The last frame usually overshoots: a timer of 0.6 against a time of 0.5 gives 1.2, which the
    // clamp holds at 1 so the volume never passes its target.
    source->SetVolume(initial + (volume - initial) * std::min(timer / time, 1.0f));
    co_await Engine::NextFrame{};
    // Must come straight after the resume, before the loop or the final line touches the source
    // again.
    if (!source) co_return;
  }
  // Removes rounding left by the interpolation, and is the only step taken when `time` is zero or
  // less.
  source->SetVolume(volume);
}

}  // namespace

// The delegate is stored first because PopulateChannels and UpdateChannels reach the mixer through
// it. Old channels go before the null check, so a null delegate leaves none behind.
void AudioManager::Initialise(IDelegate* del) {
  m_delegate = del;
  DestroyChannels();
  if (del == nullptr) return;
  PopulateChannels();
  // Without a core the switches keep their present values; a key that was never saved counts as
  // on.
  if (PlumekCore::Umbrella::CoreAccess* core = PlumekCore::Umbrella::Instance().Core()) {
    m_musicEnabled = core->GetBool(MUSIC_ENABLED_KEY, true);
    m_sfxEnabled = core->GetBool(SFX_ENABLED_KEY, true);
  }
  UpdateChannels();
}

AudioManager::IDelegate* AudioManager::Delegate() const { return m_delegate.Get(); }

Engine::AudioMixer* AudioManager::Mixer() const {
  IDelegate* del = Delegate();
  return del != nullptr ? del->GetAudioMixer() : nullptr;
}

void AudioManager::SetMusicEnabled(bool enabled) {
  m_musicEnabled = enabled;
  UpdateChannels();
  SaveAudioSettings();
}

void AudioManager::SetSFXEnabled(bool enabled) {
  m_sfxEnabled = enabled;
  UpdateChannels();
  SaveAudioSettings();
}

const AudioSoundList* AudioManager::AudioSoundList() const {
  IDelegate* del = Delegate();
  return del != nullptr ? del->GetAudioSoundList() : nullptr;
}

void AudioManager::DestroyChannels() {
  // The channel objects survive scene loads: left alone, a second set-up would leak the old ones
  // for the whole run, each with its source still routed into the mixer.
  for (const Engine::Ref<AudioChannel>& channel : m_channels)
    if (AudioChannel* live = channel.Get()) Engine::DestroyImmediate(&live->GetGameObject());
  m_channels.clear();
}

void AudioManager::PopulateChannels() {
  // Finds nothing to do when called from Initialise, but a direct call would otherwise append a
  // second set behind the first.
  DestroyChannels();
  Engine::AudioMixer* mixer = Mixer();
  if (mixer == nullptr) return;
  const std::vector<Engine::MixerGroupId> groups = mixer->FindMatchingGroups("");
  for (size_t i = 0; i < groups.size(); ++i) {
    // A group "Music" at index 1 gives the object name "Music Channel (1)".
    auto object = Engine::GameObject::Create(mixer->GroupName(groups[i]) + " Channel (" + std::to_string(i) + ")");
    auto channel = object->AddComponent<AudioChannel>();
    object->MarkSurviveSceneLoad();
    channel->Init(groups[i]);
    m_channels.emplace_back(channel);
  }
}

void AudioManager::UpdateChannels() {
  IDelegate* del = Delegate();
  Engine::AudioMixer* mixer = Mixer();
  if (del == nullptr || mixer == nullptr) return;
  // Music on with effects off, for example, picks the music snapshot.
  Engine::MixerSnapshotId snapshot;
  if (m_musicEnabled)
    snapshot = m_sfxEnabled ? del->GetAllSnapshot() : del->GetMusicSnapshot();
  else
    snapshot = m_sfxEnabled ? del->GetSFXSnapshot() : del->GetNoneSnapshot();
  mixer->TransitionToSnapshot(snapshot, 0.0f);
}

void AudioManager::SaveAudioSettings() {
  PlumekCore::Umbrella::CoreAccess* core = PlumekCore::Umbrella::Instance().Core();
  if (core == nullptr) return;
  core->SetBool(MUSIC_ENABLED_KEY, m_musicEnabled);
  core->SetBool(SFX_ENABLED_KEY, m_sfxEnabled);
}

// Leaves both switches untouched, so a later UpdateChannels brings back the player's own choice.
void AudioManager::MuteForAds() {
  IDelegate* del = Delegate();
  Engine::AudioMixer* mixer = Mixer();
  if (del != nullptr && mixer != nullptr) mixer->TransitionToSnapshot(del->GetNoneSnapshot(), 0.0f);
}

void AudioManager::Play(const AudioClipReference& clipRef, int channel, uint64_t delay, bool force, bool looping,
                        Callback callback, float pitch) {
  // The fallback receives the clip reference alone: delay, looping, callback and pitch apply only
  // to a real channel.
  if (!InRange(channel)) {
    PlayClipAtPoint(clipRef);
    return;
  }
  GetChannel(channel).Play(clipRef, delay, force, looping, std::move(callback), pitch);
}

void AudioManager::PlayOneShot(const AudioClipReference& clip, int channel, float volume, float pitch) {
  if (!InRange(channel)) {
    PlayClipAtPoint(clip);
    return;
  }
  GetChannel(channel).PlayOneShot(clip, volume, pitch);
}

void AudioManager::PlayClipAtPoint(const AudioClipReference& clip, glm::vec3) {
  if (clip.audioClip == nullptr) return;
  // The engine's one-off player belongs to the world's mixer, also when this manager has no delegate.
  Engine::AudioMixer* mixer = Engine::AudioSystem::CurrentMixer();
  if (mixer != nullptr) (void)mixer->PlayClipAtPoint(clip.audioClip, glm::vec3(0.0f), 1.0f);
}

void AudioManager::Stop(int channel) {
  if (InRange(channel)) GetChannel(channel).Stop();
}

void AudioManager::SetLooping(int channel, bool looping) { GetChannel(channel).SetLooping(looping); }

// The range is checked before the cast, since -1 as size_t would be a huge index. With four
// channels, asking for 4 reports "audio channel 4 outside 0..3".
AudioChannel& AudioManager::GetChannel(int channel) const {
  if (!InRange(channel))
    throw Engine::IndexError("audio channel " + std::to_string(channel) + " outside 0.." +
                             std::to_string(ChannelCount() - 1));
  return m_channels[static_cast<size_t>(channel)].Checked();
}

Engine::AudioSource& AudioManager::GetAudioSourceForChannel(int channel) const {
  return GetChannel(channel).GetAudioSource();
}

void AudioManager::PauseChannel(int channel, float time) { GetChannel(channel).Pause(time); }
void AudioManager::UnpauseChannel(int channel, float time) { GetChannel(channel).Unpause(time); }

void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time) {
  // Looked up before anything else, so a bad channel number throws whatever `time` is.
  Engine::AudioSource& source = GetAudioSourceForChannel(channel);
  if (time <= 0.0f) {
    source.SetVolume(volume);
    return;
  }
  auto runner = PlumekCore::RoutineRunner::Instance();
  if (runner == nullptr) throw Engine::MissingReferenceError("no routine runner (the application is quitting)");
  runner->Run(SetVolumeInTime(source, volume, time));
}

// Wraps the reference in a Ref at once, as the fade runs on long after the caller has returned.
Engine::Routine AudioManager::SetVolumeInTime(Engine::AudioSource& source, float volume, float time) {
  return FadeVolume(Engine::Ref<Engine::AudioSource>(&source), volume, time);
}

}  // namespace PlumekAudio
