/*
 * Takes the place of the audio part behind the facade. Install moves a recorder into the Umbrella,
 * and PlaySFX then appends its arguments to the caller's log. Music, one-shot and stop calls leave
 * no trace, and both enabled flags read true whatever was set.
 */
#pragma once
// A facade audio part that records the sounds played, for the toolkit's widget tests.

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_sound_list.h"
#include "core/umbrella/umbrella.h"

class RecordingAudio : public PlumekCore::Umbrella::AudioAccess {
public:
  struct Played {
    // The address of the reference passed in, so a test can compare it with a member of the sound
    // list.
    const PlumekAudio::AudioClipReference* clip;
    std::uint64_t delay;
    bool force, looping;
    int channel;
    float pitch;
  };
  explicit RecordingAudio(std::vector<Played>& log) : m_log(log) {}

  // Installs a recorder with a fresh sound list into the facade; `log` receives every PlaySFX.
  static PlumekAudio::AudioSoundList& Install(std::vector<Played>& log) {
    auto audio = std::make_unique<RecordingAudio>(log);
    // Taken before the move: the recorder stays where it is on the heap, so the reference holds as
    // long as the recorder lives.
    PlumekAudio::AudioSoundList& list = audio->m_list;
    PlumekCore::Umbrella::Instance().InitialiseAudioUmbrella(std::move(audio));
    return list;
  }

  // The callback is left unnamed and is not called, so nothing that waits for the end of a sound
  // proceeds.
  void PlaySFX(const PlumekAudio::AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
               std::function<void()>, int channel, float pitch) override {
    m_log.push_back({&clipRef, delay, force, looping, channel, pitch});
  }
  void PlayMusic(const PlumekAudio::AudioClipReference&, std::uint64_t, bool, bool, std::function<void()>, int,
                 float) override {}
  void PlayOneShotSFX(const PlumekAudio::AudioClipReference&, float, int, float) override {}
  void Stop(int) override {}
  const PlumekAudio::AudioSoundList* AudioSoundList() const override { return &m_list; }
  bool SFXEnabled() const override { return true; }
  void SetSFXEnabled(bool) override {}
  bool MusicEnabled() const override { return true; }
  void SetMusicEnabled(bool) override {}

private:
  // Owned by the caller, who must keep it alive for as long as sounds may be played.
  std::vector<Played>& m_log;
  PlumekAudio::AudioSoundList m_list;
};
