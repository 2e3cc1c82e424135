// A child process for the output tests: OpenAL Soft chooses its back end once per process from
// the environment, so each run with another back end needs a process of its own.
//
//   audio_output_child capture   plays two 0.4 s 440 Hz tones through the default device, the
//                                second with its group at 0.25, and closes the device
//   audio_output_child fallback  opens the default and then the null output and prints what it
//                                got and what a played source does
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/audio/audio_mixer.h"
#include "tests/platform/audio/audio_test_clips.h"

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

const char* KindName(AudioDeviceKind kind) {
  switch (kind) {
    case AudioDeviceKind::OUTPUT: return "OUTPUT";
    case AudioDeviceKind::NULL_OUTPUT: return "NULL_OUTPUT";
    case AudioDeviceKind::LOOPBACK: return "LOOPBACK";
    default: return "NONE";
  }
}

// Runs the mixer in real time until `until` seconds after `start`.
void RunUntil(AudioMixer& mixer, Clock::time_point start, double until) {
  auto last = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = Clock::now();
    mixer.Update(std::chrono::duration<double>(now - last).count());
    last = now;
  }
}

int Capture() {
  AudioMixer mixer;
  const AudioDeviceKind kind = mixer.Open(AudioOutput::DEVICE);
  std::printf("kind=%s name=%s\n", KindName(kind), mixer.DeviceName().c_str());
  MixerSettings settings;
  settings.groups = {{"Master", "", 1.0f}, {"Music", "Master", 1.0f}};
  settings.snapshots = {{"Loud", {{"Music", 1.0f}}}, {"Quiet", {{"Music", 0.25f}}}};
  if (!mixer.Configure(settings)) return 1;
  AudioSourceSettings s;
  s.group = mixer.FindGroup("Music");
  s.clip = AudioTest::Tone(0.4, 44100, 440.0, 0.5);
  const AudioSourceId source = mixer.CreateSource(s);

  const auto start = Clock::now();
  RunUntil(mixer, start, 0.3);
  mixer.Play(source);
  RunUntil(mixer, start, 1.0);
  mixer.TransitionToSnapshot(mixer.FindSnapshot("Quiet"));
  mixer.Play(source);
  RunUntil(mixer, start, 1.7);
  mixer.Close();  // the wave writer completes its file header here
  return kind == AudioDeviceKind::OUTPUT ? 0 : 2;
}

void Report(const char* what, AudioMixer& mixer, AudioDeviceKind kind) {
  AudioSourceSettings settings;
  settings.clip = AudioTest::Tone(0.5);
  const AudioSourceId source = mixer.CreateSource(settings);
  mixer.Play(source);
  mixer.Update(0.25);
  const bool halfway = mixer.IsPlaying(source);
  mixer.Update(0.5);
  std::printf("%s kind=%s name=%s halfway=%d after=%d time=%.3f\n", what, KindName(kind),
              mixer.DeviceName().c_str(), halfway, mixer.IsPlaying(source), mixer.Time(source));
}

int Fallback() {
  AudioMixer first;
  Report("default", first, first.Open(AudioOutput::DEVICE));
  first.Close();
  AudioMixer second;
  Report("null", second, second.Open(AudioOutput::NULL_DEVICE));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "capture") == 0) return Capture();
  if (argc == 2 && std::strcmp(argv[1], "fallback") == 0) return Fallback();
  std::fprintf(stderr, "usage: %s capture|fallback\n", argv[0]);
  return 64;
}
