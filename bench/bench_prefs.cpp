// One flush of the preferences store as the game does it on pause: six bucket records of about
// 2 KB and twenty integers, written in one transaction with the WAL journal and full sync.
//
// The file lives in a fresh folder under PREFS_BENCH_DIR, or beside this program when that is not
// set, so the figure is that of the build's disk (a RAM disk such as /dev/shm would hide the sync).

#include "platform/prefs/preferences_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path BenchFolder() {
  std::filesystem::path base;
  if (const char* dir = std::getenv("PREFS_BENCH_DIR")) base = dir;
  else base = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::string pattern = (base / "prefs-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void BM_FlushSixRecordsAndTwentyInts(benchmark::State& state) {
  const std::filesystem::path dir = BenchFolder();
  if (dir.empty()) {
    state.SkipWithError("cannot make a folder for the store");
    return;
  }
  {
    Engine::PreferencesStore store;
    if (const Engine::Status opened = store.Open(dir / "prefs.sqlite3"); !opened) {
      state.SkipWithError(opened.Error().c_str());
    } else {
      int generation = 0;
      std::string record(2048, 'x');
      for (auto _ : state) {
        ++generation;
        // Changed values each time, so every row really is written; compressed records also
        // change their length from one save to the next, which the second variant mimics.
        record.replace(0, 12, std::to_string(1000000000000 + generation));
        if (state.range(0) != 0) record.resize(2048 - 32 + (generation * 37) % 64, 'y');
        for (int i = 0; i < 6; ++i) store.SetString("BUCKET_" + std::to_string(i), record);
        for (int i = 0; i < 20; ++i) store.SetInt("key_" + std::to_string(i), generation + i);
        if (const Engine::Status flushed = store.Flush(); !flushed) {
          state.SkipWithError(flushed.Error().c_str());
          break;
        }
      }
      state.SetLabel(dir.string());
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

// Argument: 0 keeps the records at 2048 bytes, 1 varies their length within 2048 +- 32.
BENCHMARK(BM_FlushSixRecordsAndTwentyInts)
    ->ArgName("varying_length")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
