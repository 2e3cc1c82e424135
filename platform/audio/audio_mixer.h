#pragma once
/// The audio mixer: a tree of groups, snapshots of group volumes, and sources routed to groups.
///
///   Engine::AudioMixer mixer;
///   mixer.Open(Engine::AudioOutput::DEVICE);          // falls back to a null output, then none
///   (void)mixer.Configure(settingsFromMixerJson);     // groups Master, Music, SFX, ...
///   Engine::AudioSourceSettings settings;
///   settings.group = mixer.FindGroup("Music");
///   settings.clip = musicClip;
///   settings.loop = true;
///   Engine::AudioSourceId music = mixer.CreateSource(settings);
///   mixer.Play(music);
///   mixer.TransitionToSnapshot(mixer.FindSnapshot("SFX"));   // music silent at once
///   mixer.Update(unscaledFrameSeconds);                       // every frame
///
/// Volumes are linear gains in 0..1 everywhere (groups, snapshots, sources). A source's gain is
/// its volume times the volumes of its group and every ancestor of that group; it is recomputed
/// whenever any of them changes, also for the one-shots the source is playing.
///
/// The mixer keeps every source's state itself (playing, paused, position in the clip, gain,
/// group), advanced by Update(dt), and mirrors it to OpenAL Soft when a device is open. The state
/// is the same on every output, so headless runs and tests observe exactly what would be heard.
///
/// Sources are reached through generational handles; a handle to a destroyed source (or a
/// finished PlayClipAtPoint player) reads as a stopped source and operations on it do nothing.
/// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer_settings.h"

namespace Engine {

/// A group of the mixer: position in the mixer's group order plus one; 0 is none (the output).
struct MixerGroupId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(MixerGroupId, MixerGroupId) = default;
};

/// A snapshot of the mixer: position in its snapshot list plus one; 0 is none.
struct MixerSnapshotId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(MixerSnapshotId, MixerSnapshotId) = default;
};

/// A source (voice): slot index and generation; generation 0 is none.
struct AudioSourceId {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(AudioSourceId, AudioSourceId) = default;
};

/// How a new source starts out.
struct AudioSourceSettings {
  MixerGroupId group;       ///< None: straight to the output.
  AudioClipPtr clip;        ///< Played by Play(); none plays nothing.
  float volume = 1.0f;      ///< Linear 0..1.
  float pitch = 1.0f;       ///< Playback speed factor; also shortens or stretches the clip's time.
  bool loop = false;
  bool spatial = false;     ///< true: positioned in the world (mono clips only are panned).
  glm::vec3 position{0.0f}; ///< World position when spatial.
};

/// Everything the mixer tracks about one source, for tests, reports and debugging views.
struct AudioSourceState {
  bool valid = false;       ///< false for a none or stale handle (everything else default).
  AudioClipPtr clip;
  MixerGroupId group;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool spatial = false;
  glm::vec3 position{0.0f};
  bool playing = false;     ///< Same as IsPlaying().
  bool paused = false;
  bool scheduled = false;   ///< Waiting for a delayed start.
  double delayLeft = 0.0;   ///< Seconds until a scheduled start.
  double time = 0.0;        ///< Seconds into the main clip.
  float gain = 1.0f;        ///< volume × group chain.
  int oneShots = 0;         ///< One-shots still sounding.
  bool clipAtPoint = false; ///< A PlayClipAtPoint player, freed when done.
};

class AudioMixer {
public:
  /// Delays in samples count at this rate, whatever the clip's own rate.
  static constexpr int SCHEDULE_RATE = 44100;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // --- Output -------------------------------------------------------------------------------
  /// Opens an output (fallbacks at AudioOutput), closing the previous one. Sources already
  /// created move to the new device and playing clips go on from where they are; one-shots
  /// already sounding finish silently.
  AudioDeviceKind Open(AudioOutput output);
  /// Closes the output; the mixer goes on tracking state as with AudioOutput::NONE.
  void Close();
  AudioDeviceKind DeviceKind() const;
  /// Back-end device name ("No Output" for the null back end), "loopback", or empty.
  const std::string& DeviceName() const;
  /// LOOPBACK output only: mixes `frames` frames of interleaved stereo floats at 44.1 kHz.
  bool RenderSamples(float* out, int frames);
  /// Where the listener is (world units) and where it faces; spatial sources are heard from it.
  /// World axes: +x right, +y up, +z forward (left-handed).
  void SetListener(const glm::vec3& position, const glm::vec3& forward = {0.0f, 0.0f, 1.0f},
                   const glm::vec3& up = {0.0f, 1.0f, 0.0f});

  // --- Groups -------------------------------------------------------------------------------
  /// Builds groups and snapshots from designer data and activates the start snapshot. Fails,
  /// changing nothing, when the settings are invalid or the mixer already has groups.
  Status Configure(const MixerSettings& settings);
  /// Adds a group under `parent` (none: a root) at a linear volume in 0..1 (clamped), which is
  /// also its volume whenever a snapshot does not name it. Empty or duplicate names give none.
  MixerGroupId AddGroup(std::string name, MixerGroupId parent = {}, float volume = 1.0f);
  /// The group with exactly this name, or none.
  MixerGroupId FindGroup(std::string_view name) const;
  /// Groups whose path ("Master/SFX/Upgrade") contains `subPath`, in the mixer's order; an empty
  /// `subPath` gives every group.
  std::vector<MixerGroupId> FindMatchingGroups(std::string_view subPath) const;
  size_t GroupCount() const;
  const std::string& GroupName(MixerGroupId group) const;  ///< Empty for none.
  std::string GroupPath(MixerGroupId group) const;          ///< Names from the root, '/'-joined.
  MixerGroupId GroupParent(MixerGroupId group) const;
  float GroupVolume(MixerGroupId group) const;              ///< The group's own volume; 1 for none.
  /// Sets a group's own volume (clamped to 0..1) until the next snapshot; sources follow at once.
  void SetGroupVolume(MixerGroupId group, float volume);
  /// Product of the group's volume and its ancestors' volumes; 1 for none.
  float GroupChainVolume(MixerGroupId group) const;

  // --- Snapshots ----------------------------------------------------------------------------
  /// Adds a snapshot setting the listed groups (volumes clamped to 0..1); unlisted groups get
  /// their default volume. Empty or duplicate names give none; none groups are skipped.
  MixerSnapshotId AddSnapshot(std::string name, std::vector<std::pair<MixerGroupId, float>> volumes);
  /// The snapshot with exactly this name, or none.
  MixerSnapshotId FindSnapshot(std::string_view name) const;
  const std::string& SnapshotName(MixerSnapshotId snapshot) const;  ///< Empty for none.
  /// Volume the snapshot gives `group`.
  float SnapshotVolume(MixerSnapshotId snapshot, MixerGroupId group) const;
  /// Makes a snapshot active. With seconds ≤ 0 every group takes its volume at once; otherwise
  /// the volumes move linearly from their current values over that many seconds of Update().
  void TransitionToSnapshot(MixerSnapshotId snapshot, float seconds = 0.0f);
  /// The snapshot last made active; none before the first.
  MixerSnapshotId ActiveSnapshot() const;

  // --- Sources ------------------------------------------------------------------------------
  AudioSourceId CreateSource(const AudioSourceSettings& settings = {});
  /// Stops and frees the source; its handle (and any copy) reads as none from now on.
  void DestroySource(AudioSourceId source);
  bool IsValid(AudioSourceId source) const;
  size_t SourceCount() const;  ///< Live sources, PlayClipAtPoint players included.

  /// Changing the clip stops what the source plays (one-shots go on).
  void SetClip(AudioSourceId source, AudioClipPtr clip);
  AudioClipPtr Clip(AudioSourceId source) const;
  void SetGroup(AudioSourceId source, MixerGroupId group);
  MixerGroupId Group(AudioSourceId source) const;
  void SetVolume(AudioSourceId source, float volume);   ///< Clamped to 0..1.
  float Volume(AudioSourceId source) const;
  void SetPitch(AudioSourceId source, float pitch);     ///< Clamped to 0.01..8; one-shots follow.
  float Pitch(AudioSourceId source) const;
  void SetLoop(AudioSourceId source, bool loop);
  bool Loop(AudioSourceId source) const;
  void SetSpatial(AudioSourceId source, bool spatial);
  void SetPosition(AudioSourceId source, const glm::vec3& position);

  /// Starts the clip from its beginning (restarting it when it plays, resuming a pause).
  void Play(AudioSourceId source);
  /// Play() after `seconds` of Update(); IsPlaying() is true while it waits.
  void PlayDelayed(AudioSourceId source, double seconds);
  /// Play() after `samples` samples of a 44.1 kHz stream (SCHEDULE_RATE), whatever the clip's rate.
  void PlayDelayedSamples(AudioSourceId source, uint64_t samples);
  /// Plays `clip` once over whatever the source plays, at the source's volume × `volumeScale`
  /// (≥ 0), pitch and group; Play() and SetClip() leave it sounding, Stop() ends it.
  void PlayOneShot(AudioSourceId source, AudioClipPtr clip, float volumeScale = 1.0f);
  /// Stops the clip and every one-shot; the time goes back to 0.
  void Stop(AudioSourceId source);
  /// Holds the clip, its one-shots and a waiting delayed start where they are. Does nothing to a
  /// source that plays nothing.
  void Pause(AudioSourceId source);
  /// Continues what Pause() held.
  void UnPause(AudioSourceId source);
  /// True while the clip plays or waits for a delayed start, or a one-shot sounds; false when
  /// paused.
  bool IsPlaying(AudioSourceId source) const;
  bool IsPaused(AudioSourceId source) const;
  /// Pauses every source that plays (as Pause) and, with false, continues exactly those; sources
  /// paused on their own stay paused. For the application's pause.
  void SetAllPaused(bool paused);
  bool AllPaused() const { return m_allPaused; }
  /// Seconds into the clip (wrapping when looping); 0 when stopped.
  double Time(AudioSourceId source) const;
  /// Time() in samples of the clip's own rate.
  uint64_t TimeSamples(AudioSourceId source) const;
  /// Effective gain: volume × group chain volume.
  float Gain(AudioSourceId source) const;
  AudioSourceState State(AudioSourceId source) const;

  /// Plays a clip once at a world position at `volume` (0..1), outside every group, through a
  /// source of its own that is freed when the clip ends. Returns that source; none for no clip.
  /// Like every spatial source it is heard from the listener with OpenAL's inverse-distance
  /// attenuation (1 / distance beyond 1 unit, mono clips only), which the tracked gain leaves out.
  AudioSourceId PlayClipAtPoint(AudioClipPtr clip, const glm::vec3& position, float volume = 1.0f);

  /// Advances every source by `seconds` of unscaled frame time: delayed starts, clip positions,
  /// loops, ends of clips and one-shots, freeing finished PlayClipAtPoint players; and snapshot
  /// transitions. Negative times count as 0.
  void Update(double seconds);

private:
  struct GroupData;
  struct SnapshotData;
  struct OneShot;
  struct Voice;

  Voice* Find(AudioSourceId source);
  const Voice* Find(AudioSourceId source) const;
  float GainOf(const Voice& voice) const;
  void ApplyVoice(Voice& voice);
  void RefreshAllGains();
  void StartMain(Voice& voice, double offsetSeconds);
  void StopMain(Voice& voice);
  void EndOneShots(Voice& voice);
  void AdvanceVoice(Voice& voice, double seconds);
  void FreeVoice(uint32_t index);

  std::unique_ptr<AudioDevice> m_device;
  std::vector<GroupData> m_groups;
  std::vector<SnapshotData> m_snapshots;
  MixerSnapshotId m_activeSnapshot;
  std::vector<float> m_transitionFrom;
  std::vector<float> m_transitionTo;
  double m_transitionTime = 0.0;
  double m_transitionElapsed = 0.0;
  std::vector<Voice> m_voices;
  std::vector<uint32_t> m_freeSlots;
  size_t m_liveVoices = 0;
  bool m_allPaused = false;
  glm::vec3 m_listenerPosition{0.0f};
  glm::vec3 m_listenerForward{0.0f, 0.0f, 1.0f};
  glm::vec3 m_listenerUp{0.0f, 1.0f, 0.0f};
};

}  // namespace Engine
