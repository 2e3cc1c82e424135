#pragma once
// The facade's audio and haptics parts as the game's tests install them: they play nothing and
// record what they are asked for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_sound_list.h"
#include "core/umbrella/umbrella.h"

namespace GameTest {

/// One PlaySFX or PlayMusic call through the facade.
struct SoundCall {
  std::string name;  ///< The sound list entry ("Shot", "ShotEnd", "Upgrade", "MusicMain"), or "?".
  const PlumekAudio::AudioClipReference* clip = nullptr;
  std::uint64_t delay = 0;
  bool force = false;
  bool looping = false;
  bool hasCallback = false;
  int channel = -1;
  float pitch = 0.0f;
};

/// An audio part that records every PlaySFX call in `played` and every PlayMusic call in `music`.
class RecordingAudio : public PlumekCore::Umbrella::AudioAccess {
public:
  RecordingAudio() {
    // Distinct volumes, so a test can see which entry's settings a played sound carries.
    sounds.Shot.volume = 0.11f;
    sounds.ShotEnd.volume = 0.12f;
    sounds.Upgrade.volume = 0.13f;
  }

  std::vector<SoundCall> played;      ///< PlaySFX calls, in order.
  std::vector<SoundCall> music;       ///< PlayMusic calls, in order.
  std::vector<SoundCall> oneShots;    ///< PlayOneShotSFX calls, in order (volume not kept).
  PlumekAudio::AudioSoundList sounds; ///< The list the facade hands out.

  /// How many PlaySFX calls played the entry `name`.
  int Count(const std::string& name) const {
    int n = 0;
    for (const SoundCall& p : played) n += p.name == name ? 1 : 0;
    return n;
  }

  void PlaySFX(const PlumekAudio::AudioClipReference& clip, std::uint64_t delay, bool force, bool looping,
               std::function<void()> callback, int channel, float pitch) override {
    played.push_back({NameOf(clip), &clip, delay, force, looping, static_cast<bool>(callback), channel, pitch});
  }
  void PlayMusic(const PlumekAudio::AudioClipReference& clip, std::uint64_t delay, bool force, bool looping,
                 std::function<void()> callback, int channel, float pitch) override {
    music.push_back({NameOf(clip), &clip, delay, force, looping, static_cast<bool>(callback), channel, pitch});
  }
  void PlayOneShotSFX(const PlumekAudio::AudioClipReference& clip, float, int channel, float pitch) override {
    oneShots.push_back({NameOf(clip), &clip, 0, false, false, false, channel, pitch});
  }
  void Stop(int) override {}
  const PlumekAudio::AudioSoundList* AudioSoundList() const override { return &sounds; }
  bool SFXEnabled() const override { return true; }
  void SetSFXEnabled(bool) override {}
  bool MusicEnabled() const override { return true; }
  void SetMusicEnabled(bool) override {}

private:
  std::string NameOf(const PlumekAudio::AudioClipReference& ref) const {
    if (&ref == &sounds.Shot) return "Shot";
    if (&ref == &sounds.ShotEnd) return "ShotEnd";
    if (&ref == &sounds.Upgrade) return "Upgrade";
    if (&ref == &sounds.MusicMain) return "MusicMain";
    if (&ref == &sounds.ButtonPositive) return "ButtonPositive";
    if (&ref == &sounds.NewRecord) return "NewRecord";
    if (&ref == &sounds.PopUp) return "PopUp";
    if (&ref == &sounds.Coin) return "Coin";
    if (&ref == &sounds.Rocket) return "Rocket";
    return "?";
  }
};

/// A haptics part that records the type of every pulse.
class RecordingHaptics : public PlumekCore::Umbrella::HapticsAccess {
public:
  explicit RecordingHaptics(std::vector<PlumekHaptics::Haptics::HapticType>& log) : m_log(log) {}
  void Trigger(PlumekHaptics::Haptics::HapticType type) override { m_log.push_back(type); }
  void TriggerBurst(int, float, PlumekHaptics::Haptics::HapticType) override {}
  bool GetSupported() const override { return true; }
  bool GetEnabled() const override { return true; }
  void SetEnabled(bool) override {}

private:
  std::vector<PlumekHaptics::Haptics::HapticType>& m_log;
};

}  // namespace GameTest
