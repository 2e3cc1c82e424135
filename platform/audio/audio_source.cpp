/*
 * Connects scene components to the mixer. Each source keeps its settings in its own fields and a
 * handle to one mixer voice: creation copies the fields into a new voice, the setters then store a
 * value and pass it on, and destruction gives the voice up. The mixer is looked up on every call
 * rather than cached, so without one the playback calls do nothing while the setters still record
 * their values. The listener only pushes its transform to the mixer.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/transform.h"

namespace Engine {

// Only the group's name is listed; OnCreated turns it into m_group.
void AudioSource::DescribeFields(FieldList<AudioSource>& f) {
  f.Field("m_clip", &AudioSource::m_clip);
  f.Field("m_outputGroup", &AudioSource::m_outputGroup);
  f.Field("m_volume", &AudioSource::m_volume);
  f.Field("m_pitch", &AudioSource::m_pitch);
  f.Field("m_loop", &AudioSource::m_loop);
  f.Field("m_playOnAwake", &AudioSource::m_playOnAwake);
  f.Field("m_spatial", &AudioSource::m_spatial);
}

void AudioSource::OnCreated() {
  AudioMixer* mixer = AudioSystem::CurrentMixer();
  if (!mixer) return;
  // A group already set through SetOutputGroup wins over the name. If the lookup fails, the error
  // is logged and the voice is still made, without a group.
  if (!m_outputGroup.empty() && !m_group) {
    m_group = mixer->FindGroup(m_outputGroup);
    if (!m_group) Log::Error("AudioSource: the mixer has no group \"" + m_outputGroup + "\"", this);
  }
  AudioSourceSettings s;
  s.group = m_group;
  s.clip = m_clip;
  s.volume = m_volume;
  s.pitch = m_pitch;
  s.loop = m_loop;
  s.spatial = m_spatial;
  s.position = GetTransform().Position();
  m_voice = mixer->CreateSource(s);
}

void AudioSource::OnEnabled() {
  if (m_playOnAwake && m_clip) Play();
}

// Stop also ends one-shots and clears a pause, so enabling again does not resume from the old
// position.
void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnLateUpdate() {
  if (!m_spatial) return;
  if (AudioMixer* mixer = AudioSystem::CurrentMixer()) mixer->SetPosition(m_voice, GetTransform().Position());
}

void AudioSource::OnDestroyed() {
  if (AudioMixer* mixer = AudioSystem::CurrentMixer()) mixer->DestroySource(m_voice);
  // Later calls then carry an empty handle instead of one to the destroyed voice.
  m_voice = {};
}

namespace {
// Runs `action` on the mixer when the world has one; the voice handle guards the rest.
template <class F>
void WithMixer(F&& action) {
  if (AudioMixer* mixer = AudioSystem::CurrentMixer()) action(*mixer);
}
}  // namespace

void AudioSource::Play() { WithMixer([&](AudioMixer& m) { m.Play(m_voice); }); }
void AudioSource::PlayDelayed(double seconds) { WithMixer([&](AudioMixer& m) { m.PlayDelayed(m_voice, seconds); }); }
void AudioSource::PlayDelayedSamples(uint64_t samples) {
  WithMixer([&](AudioMixer& m) { m.PlayDelayedSamples(m_voice, samples); });
}
void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  WithMixer([&](AudioMixer& m) { m.PlayOneShot(m_voice, std::move(clip), volumeScale); });
}
void AudioSource::Stop() { WithMixer([&](AudioMixer& m) { m.Stop(m_voice); }); }
void AudioSource::Pause() { WithMixer([&](AudioMixer& m) { m.Pause(m_voice); }); }
void AudioSource::UnPause() { WithMixer([&](AudioMixer& m) { m.UnPause(m_voice); }); }

bool AudioSource::IsPlaying() const {
  const AudioMixer* mixer = AudioSystem::CurrentMixer();
  return mixer && mixer->IsPlaying(m_voice);
}

double AudioSource::Time() const {
  const AudioMixer* mixer = AudioSystem::CurrentMixer();
  return mixer ? mixer->Time(m_voice) : 0.0;
}

uint64_t AudioSource::TimeSamples() const {
  const AudioMixer* mixer = AudioSystem::CurrentMixer();
  return mixer ? mixer->TimeSamples(m_voice) : 0;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  m_clip = std::move(clip);
  WithMixer([&](AudioMixer& m) { m.SetClip(m_voice, m_clip); });
}

void AudioSource::SetVolume(float volume) {
  // Clamped before storing, so Volume() reports what the mixer was sent: 1.5 becomes 1.
  m_volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  WithMixer([&](AudioMixer& m) { m.SetVolume(m_voice, m_volume); });
}

void AudioSource::SetPitch(float pitch) {
  m_pitch = pitch;
  WithMixer([&](AudioMixer& m) {
    m.SetPitch(m_voice, pitch);
    // Without a valid voice there is nothing to read back, and the requested pitch is kept as
    // given.
    if (m.IsValid(m_voice)) m_pitch = m.Pitch(m_voice);  // as clamped by the mixer
  });
}

void AudioSource::SetLoop(bool loop) {
  m_loop = loop;
  WithMixer([&](AudioMixer& m) { m.SetLoop(m_voice, loop); });
}

void AudioSource::SetSpatial(bool spatial) {
  m_spatial = spatial;
  WithMixer([&](AudioMixer& m) {
    m.SetSpatial(m_voice, spatial);
    // OnLateUpdate skips non-spatial sources, so the voice's position may be out of date when
    // spatial is switched on.
    m.SetPosition(m_voice, GetTransform().Position());
  });
}

void AudioSource::SetOutputGroup(MixerGroupId group) {
  m_group = group;
  WithMixer([&](AudioMixer& m) {
    m_outputGroup = m.GroupName(group);
    m.SetGroup(m_voice, group);
  });
}

// Places the listener on enabling instead of leaving it at the old spot until the next late
// update.
void AudioListener::OnEnabled() { OnLateUpdate(); }

void AudioListener::OnLateUpdate() {
  if (AudioMixer* mixer = AudioSystem::CurrentMixer()) {
    const Transform& t = GetTransform();
    mixer->SetListener(t.Position(), t.Forward(), t.Up());
  }
}

void RegisterAudioSourceComponents() {
  ComponentRegistry::Register<AudioSource>();
  ComponentRegistry::Register<AudioListener>();
}

}  // namespace Engine
