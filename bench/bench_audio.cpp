// Audio mixer: what 32 playing sources cost.
//
//   BM_NullOutput32     the null output in real time for 3 s: process CPU time / wall time
//                       (OpenAL Soft's mixing thread included), in percent of one core
//   BM_LoopbackMix32    OpenAL Soft's loopback device renders 1024-frame blocks on this thread:
//                       CPU time per second of rendered sound, in percent of one core
//   BM_MixerUpdate32    the mixer's own bookkeeping per frame, without a device
//
// The sources mix the game's clips: looping, pitched 0.8..1.2 (so every one is resampled), half
// of them positioned in the world, routed to the four groups of the game's mixer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/audio/audio_mixer.h"

namespace {

using namespace Engine;
constexpr int SOURCES = 32;

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Opens `output`, configures the game's mixer and starts SOURCES looping sources.
bool StartGameMix(AudioMixer& mixer, AudioOutput output, benchmark::State& state) {
  mixer.Open(output);
  const std::string audio = std::string(CONVEYOR_SOURCE_DIR) + "/assets/Audio/";
  Result<MixerSettings> settings = LoadMixerSettings(audio + "Mixer.json");
  if (!settings || !mixer.Configure(*settings)) {
    state.SkipWithError(("mixer: " + settings.Error()).c_str());
    return false;
  }
  std::vector<AudioClipPtr> clips;
  for (const char* name : {"MusicMain", "Shot", "Coin", "Upgrade", "PopUp", "NewRecord", "ShotEnd", "CubeHit"}) {
    Result<AudioClipPtr> r = AudioClip::Load(audio + name + ".wav");
    if (!r) {
      state.SkipWithError(r.Error().c_str());
      return false;
    }
    clips.push_back(*r);
  }
  const std::vector<MixerGroupId> groups = mixer.FindMatchingGroups("");
  for (int i = 0; i < SOURCES; ++i) {
    AudioSourceSettings s;
    s.clip = clips[static_cast<size_t>(i) % clips.size()];
    s.group = groups[static_cast<size_t>(i) % groups.size()];
    s.volume = 0.5f;
    s.pitch = 0.8f + 0.4f * static_cast<float>(i) / SOURCES;
    s.loop = true;
    s.spatial = i % 2 == 1;
    s.position = {static_cast<float>(i % 7) - 3.0f, 0.0f, -2.0f - static_cast<float>(i % 5)};
    mixer.Play(mixer.CreateSource(s));
  }
  return true;
}

void BM_NullOutput32(benchmark::State& state) {
  for (auto _ : state) {
    AudioMixer mixer;
    if (!StartGameMix(mixer, AudioOutput::NULL_DEVICE, state)) return;
    state.SetLabel(mixer.DeviceName());
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    double wall = 0.0;
    while (wall < 3.0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      mixer.Update(now - wall);
      wall = now;
    }
    state.counters["core_pct"] = (ProcessCpuSeconds() - cpuStart) / wall * 100.0;
  }
}
// First, so that OpenAL Soft has not yet picked a back end and the null one can be had.
BENCHMARK(BM_NullOutput32)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LoopbackMix32(benchmark::State& state) {
  AudioMixer mixer;
  if (!StartGameMix(mixer, AudioOutput::LOOPBACK, state)) return;
  constexpr int FRAMES = 1024;
  std::vector<float> out(2 * FRAMES);
  double audioSeconds = 0.0;
  const double cpuStart = ThreadCpuSeconds();
  for (auto _ : state) {
    mixer.RenderSamples(out.data(), FRAMES);
    mixer.Update(static_cast<double>(FRAMES) / AudioDevice::RENDER_RATE);
    benchmark::DoNotOptimize(out.data());
    audioSeconds += static_cast<double>(FRAMES) / AudioDevice::RENDER_RATE;
  }
  state.counters["core_pct"] = (ThreadCpuSeconds() - cpuStart) / audioSeconds * 100.0;
  state.counters["audio_s"] = audioSeconds;
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  state.counters["peak"] = peak;  // proof that the block holds sound, not silence
  int playing = 0;
  for (int i = 0; i < SOURCES; ++i) playing += mixer.IsPlaying(AudioSourceId{static_cast<uint32_t>(i), 1});
  state.counters["playing"] = playing;
}
BENCHMARK(BM_LoopbackMix32)->MinTime(3.0)->Unit(benchmark::kMicrosecond);

void BM_MixerUpdate32(benchmark::State& state) {
  AudioMixer mixer;
  if (!StartGameMix(mixer, AudioOutput::NONE, state)) return;
  for (auto _ : state) mixer.Update(1.0 / 60.0);
}
BENCHMARK(BM_MixerUpdate32)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
