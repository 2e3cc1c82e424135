// The mixer's playback: starting, holding and ending sources and one-shots, and the per-frame
// advance of their tracked state. The tracked state decides; OpenAL follows it.
#include <cmath>

#include "platform/audio/audio_mixer_voice.h"

namespace Engine {

// AdvanceVoice reads the clip's length for a PLAYING voice without a null check, so the caller
// must have made sure a clip is set.
void AudioMixer::StartMain(Voice& v, double offsetSeconds) {
  v.phase = Voice::Phase::PLAYING;
  v.delayLeft = 0.0;
  v.time = offsetSeconds;
  m_device->Play(v.alSource, v.settings.clip, offsetSeconds);
}

// Ends only the main clip; one-shots and the paused flag are left alone, so PlayDelayed does not
// cut effects still sounding.
void AudioMixer::StopMain(Voice& v) {
  v.phase = Voice::Phase::STOPPED;
  v.time = 0.0;
  v.delayLeft = 0.0;
  m_device->Stop(v.alSource);
}

void AudioMixer::EndOneShots(Voice& v) {
  for (OneShot& os : v.oneShots) m_device->DestroySource(os.alSource);
  v.oneShots.clear();
}

void AudioMixer::Play(AudioSourceId source) {
  Voice* v = Find(source);
  if (!v || !v->settings.clip) return;
  // Update skips paused voices, so a pause left in place would freeze the new playback at 0.
  // UnPause also lets held one-shots continue.
  UnPause(source);
  StartMain(*v, 0.0);
}

void AudioMixer::PlayDelayed(AudioSourceId source, double seconds) {
  Voice* v = Find(source);
  if (!v || !v->settings.clip) return;
  // Written as a negation so that NaN, like zero and negative delays, starts the clip at once.
  if (!(seconds > 0.0)) {
    Play(source);
    return;
  }
  UnPause(source);
  StopMain(*v);
  v->phase = Voice::Phase::SCHEDULED;
  v->delayLeft = seconds;
}

void AudioMixer::PlayDelayedSamples(AudioSourceId source, uint64_t samples) {
  // Counts at the fixed SCHEDULE_RATE, whatever the clip's own sample rate: at 44.1 kHz, 22050
  // samples give 0.5 s.
  PlayDelayed(source, static_cast<double>(samples) / SCHEDULE_RATE);
}

void AudioMixer::PlayOneShot(AudioSourceId source, AudioClipPtr clip, float volumeScale) {
  Voice* v = Find(source);
  if (!v || !clip) return;
  OneShot os;
  os.clip = std::move(clip);
  // std::max would hand a NaN first argument back unchanged, hence the separate test; a negative
  // scale becomes silence.
  os.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
  os.alSource = m_device->CreateSource();
  v->oneShots.push_back(os);
  ApplyVoice(*v);
  m_device->Play(os.alSource, os.clip, 0.0);
  if (v->paused) m_device->Pause(os.alSource);  // held with the rest until UnPause
}

void AudioMixer::Stop(AudioSourceId source) {
  Voice* v = Find(source);
  if (!v) return;
  StopMain(*v);
  EndOneShots(*v);
  v->paused = false;
}

void AudioMixer::Pause(AudioSourceId source) {
  Voice* v = Find(source);
  // Nothing sounding or scheduled means nothing to hold, so a stopped voice without one-shots does
  // not become paused here.
  if (!v || v->paused || (v->phase == Voice::Phase::STOPPED && v->oneShots.empty())) return;
  v->paused = true;
  // A SCHEDULED voice has not been started on the device; the flag alone holds it, since Update
  // then leaves delayLeft untouched.
  if (v->phase == Voice::Phase::PLAYING) m_device->Pause(v->alSource);
  for (OneShot& os : v->oneShots) m_device->Pause(os.alSource);
}

void AudioMixer::UnPause(AudioSourceId source) {
  Voice* v = Find(source);
  if (!v || !v->paused) return;
  v->paused = false;
  if (v->phase == Voice::Phase::PLAYING) m_device->Resume(v->alSource);
  for (OneShot& os : v->oneShots) m_device->Resume(os.alSource);
}

void AudioMixer::SetAllPaused(bool paused) {
  if (paused == m_allPaused) return;
  m_allPaused = paused;
  for (uint32_t i = 0; i < m_voices.size(); ++i) {
    Voice& v = m_voices[i];
    if (!v.alive) continue;
    const AudioSourceId id{i, v.generation};
    // Only voices this call pauses are marked. One the game had paused itself stays unmarked and
    // therefore stays paused when the hold is lifted.
    if (paused && !v.paused && (v.phase != Voice::Phase::STOPPED || !v.oneShots.empty())) {
      Pause(id);
      v.heldByAllPaused = v.paused;
    } else if (!paused && v.heldByAllPaused) {
      v.heldByAllPaused = false;
      UnPause(id);
    }
  }
}

// A pending delay counts as playing, and so does a lone one-shot after the main clip has ended.
bool AudioMixer::IsPlaying(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v && !v->paused && (v->phase != Voice::Phase::STOPPED || !v->oneShots.empty());
}

bool AudioMixer::IsPaused(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v && v->paused;
}

double AudioMixer::Time(AudioSourceId source) const {
  const Voice* v = Find(source);
  // A paused voice keeps phase PLAYING, so its position stays readable; stopped and scheduled ones
  // give 0.
  return v && v->phase == Voice::Phase::PLAYING ? v->time : 0.0;
}

uint64_t AudioMixer::TimeSamples(AudioSourceId source) const {
  const Voice* v = Find(source);
  if (!v || !v->settings.clip) return 0;
  return static_cast<uint64_t>(Time(source) * v->settings.clip->SampleRate());
}

float AudioMixer::Gain(AudioSourceId source) const {
  const Voice* v = Find(source);
  return v ? v->gain : 0.0f;
}

AudioSourceState AudioMixer::State(AudioSourceId source) const {
  AudioSourceState s;
  const Voice* v = Find(source);
  if (!v) return s;
  s.valid = true;
  s.clip = v->settings.clip;
  s.group = v->settings.group;
  s.volume = v->settings.volume;
  s.pitch = v->settings.pitch;
  s.loop = v->settings.loop;
  s.spatial = v->settings.spatial;
  s.position = v->settings.position;
  s.playing = IsPlaying(source);
  s.paused = v->paused;
  s.scheduled = v->phase == Voice::Phase::SCHEDULED;
  s.delayLeft = v->delayLeft;
  s.time = Time(source);
  s.gain = v->gain;
  s.oneShots = static_cast<int>(v->oneShots.size());
  s.clipAtPoint = v->clipAtPoint;
  return s;
}

AudioSourceId AudioMixer::PlayClipAtPoint(AudioClipPtr clip, const glm::vec3& position, float volume) {
  if (!clip) return {};
  AudioSourceSettings settings;
  settings.clip = std::move(clip);
  settings.volume = volume;
  settings.spatial = true;
  settings.position = position;
  const AudioSourceId id = CreateSource(settings);
  // Marks the voice for Update to free once it has stopped and has no one-shots, so the caller
  // need not destroy it.
  m_voices[id.index].clipAtPoint = true;
  Play(id);
  return id;
}

void AudioMixer::AdvanceVoice(Voice& v, double dt) {
  const double pitch = v.settings.pitch;
  // One-shots come first because the returns below, for a waiting or stopped main clip, must not
  // hold them back.
  for (size_t i = 0; i < v.oneShots.size();) {
    OneShot& os = v.oneShots[i];
    os.time += dt * pitch;
    if (os.time >= os.clip->Length()) {
      m_device->DestroySource(os.alSource);
      v.oneShots.erase(v.oneShots.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  double playFor = dt;
  bool startsNow = false;
  if (v.phase == Voice::Phase::SCHEDULED) {
    if (v.delayLeft > dt) {
      v.delayLeft -= dt;
      return;
    }
    // With dt 0.020 and delayLeft 0.005, playFor is 0.015 and at pitch 1 the clip begins 0.015 s
    // in, so frame length does not shift the schedule.
    playFor = dt - v.delayLeft;  // the part of the frame after the start counts as played
    v.phase = Voice::Phase::PLAYING;
    v.delayLeft = 0.0;
    v.time = 0.0;
    startsNow = true;
  }
  if (v.phase != Voice::Phase::PLAYING) return;

  const double length = v.settings.clip->Length();
  v.time += playFor * pitch;
  if (v.time >= length) {
    if (v.settings.loop) {
      // Keeps the overshoot, even over several passes: with length 2.0, time 2.15 continues at
      // 0.15.
      v.time = std::fmod(v.time, length);
    } else {
      // Ended by itself: OpenAL's source runs out on its own, so only the state changes here.
      v.phase = Voice::Phase::STOPPED;
      v.time = 0.0;
      return;
    }
  }
  if (startsNow) m_device->Play(v.alSource, v.settings.clip, v.time);
}

void AudioMixer::Update(double seconds) {
  const double dt = seconds > 0.0 ? seconds : 0.0;

  if (m_transitionTime > 0.0) {
    m_transitionElapsed += dt;
    // Fading from 1.0 to 0.5 over 2 s, 0.5 s in gives t = 0.25 and volume 0.875. The cap at 1
    // stops a long frame from overshooting the target.
    const double t = std::min(m_transitionElapsed / m_transitionTime, 1.0);
    for (size_t g = 0; g < m_groups.size(); ++g)
      m_groups[g].volume = static_cast<float>(m_transitionFrom[g] + (m_transitionTo[g] - m_transitionFrom[g]) * t);
    if (t >= 1.0) m_transitionTime = 0.0;
    RefreshAllGains();
  }

  for (uint32_t i = 0; i < m_voices.size(); ++i) {
    Voice& v = m_voices[i];
    if (!v.alive || v.paused) continue;
    AdvanceVoice(v, dt);
    if (v.clipAtPoint && v.phase == Voice::Phase::STOPPED && v.oneShots.empty()) FreeVoice(i);
  }
  m_device->Advance(dt);
}

}  // namespace Engine
