// Save data: reading a 2 KB bucket table with our JSON reader against nlohmann::json on the same
// text (printed as "ratio: ours / theirs"), reading a table of very many keys, and writing all six buckets as a pause does: build the
// table's JSON, compress it, build and write the record into an in-memory store (no flush).

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/savedata/buckets.h"
#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/utils/compression.h"
#include "core/utils/json_serializer.h"
#include "platform/prefs/preferences_store.h"

namespace {

using PlumekCore::Utils::JsonList;
using PlumekCore::Utils::JsonSerializer;
using PlumekCore::Utils::JsonTable;
using PlumekCore::Utils::JsonValue;

// A bucket table of about 2 KB: counters, times as text, floats, flags, names and a short list.
std::string TwoKilobyteTable() {
  JsonTable table;
  for (int i = 0; table.Size() < 200; ++i) {
    const std::string key = "stats_key_" + std::to_string(i);
    switch (i % 5) {
      case 0: table.Set(key, i * 7919); break;
      case 1: table.Set(key, std::to_string(1'700'000'000'000LL + i * 1000)); break;
      case 2: table.Set(key, static_cast<float>(i) * 0.37f); break;
      case 3: table.Set(key, JsonValue(i % 2 == 0)); break;
      case 4: table.Set(key, JsonList{JsonValue(i), JsonValue("caf\xC3\xA9"), JsonValue(2.5f)}); break;
    }
    if (JsonSerializer::JsonEncode(table)->size() >= 2048) break;
  }
  return *JsonSerializer::JsonEncode(table);
}

const std::string& Text() {
  static const std::string s_text = TwoKilobyteTable();
  return s_text;
}

void BM_JsonDecodeOurs(benchmark::State& state) {
  for (auto _ : state) {
    bool ok = false;
    JsonValue value = JsonSerializer::JsonDecode(Text(), ok);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
  state.SetLabel(std::to_string(Text().size()) + " bytes");
}
BENCHMARK(BM_JsonDecodeOurs);

// A table of n short keys, as a corrupt or crafted record could hold: reading it must stay
// linear in n (a plain linear lookup per key made 64k keys take about 7 s).
void BM_JsonDecodeManyKeys(benchmark::State& state) {
  std::string text = "{";
  for (int64_t i = 0; i < state.range(0); ++i) text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
  text += "}";
  for (auto _ : state) {
    bool ok = false;
    JsonValue value = JsonSerializer::JsonDecode(text, ok);
    benchmark::DoNotOptimize(value);
  }
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_JsonDecodeManyKeys)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_JsonParseNlohmann(benchmark::State& state) {
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(Text());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_JsonParseNlohmann);

void BM_JsonEncodeOurs(benchmark::State& state) {
  const JsonValue value = JsonSerializer::JsonDecode(Text());
  for (auto _ : state) benchmark::DoNotOptimize(JsonSerializer::JsonEncode(value));
}
BENCHMARK(BM_JsonEncodeOurs);

// All six buckets changed and written, with the contents the game keeps in them.
void BM_WriteAllSixBuckets(benchmark::State& state) {
  using namespace PlumekCore::SaveData;
  Engine::PreferencesStore store;
  PlumekCore::ProjectSaveDataInterface project;
  PlumekCore::SaveDataManager data(store);
  data.Initialise(&project);
  data.SetString(BucketDevice::VENDOR_ID, "", "3f2c9a1e-5b7d-4e0a-9c61-2d8b7f4e1a90");
  for (const char* key : {BucketUseStats::SESSION_COUNT, BucketUseStats::BOOT_COUNT,
                          BucketUseStats::SESSION_COUNT_THIS_VERSION,
                          BucketUseStats::BOOT_COUNT_THIS_VERSION, BucketUseStats::TOTAL_NUMBER_OF_PLAYS,
                          BucketUseStats::INTERSTITIALS_WATCHED}) {
    data.SetInt(key, "", 42);
  }
  for (const char* key : {BucketUseStats::INSTALL_TIME, BucketUseStats::SESSION_FINISHED_TIME_STAMP,
                          BucketUseStats::ACCUMULATIVE_SESSION_TIME}) {
    data.SetLong(key, "", 1'766'400'000'000);
  }
  data.SetString(BucketUseStats::CURRENT_INSTALL_VERSION, "", "0.0.1.0");
  data.SetString(BucketUseStats::ORIGINAL_INSTALL_VERSION, "", "0.0.1.0");
  data.SetString(BucketGameplay::SAMPLE_KEY, "", "sample");
  std::int64_t money = 1'000'000'000'000;
  for (auto _ : state) {
    ++money;
    data.SetInt(BucketUseStats::SESSION_COUNT, "", static_cast<int>(money & 0xFFFF));
    data.SetString(BucketDevice::VENDOR_ID, "", "3f2c9a1e-5b7d-4e0a-9c61-2d8b7f4e1a90");
    data.SetBool(BucketAudio::MUSIC_ENABLED, "", true);
    data.SetBool(BucketAudio::SFX_ENABLED, "", money % 2 == 0);
    data.SetBool(BucketHaptic::HAPTIC_ENABLED, "", true);
    data.SetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, "", money);
    data.SetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, "", 12);
    data.SetString(BucketGameplay::SAMPLE_KEY, "", "sample");
    data.SaveToDisk();
  }
}
BENCHMARK(BM_WriteAllSixBuckets)->Unit(benchmark::kMicrosecond);

// Compressing one bucket's JSON with the reused stream, and with a fresh zlib stream per call.
const std::string& BucketJson() {
  static const std::string s_json =
      R"({"simple_bank_money":"1000000000042", "progress_manager_level":12})";
  return s_json;
}

void BM_CompressBucketReusedStream(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlumekCore::Utils::Compression::CompressStringGZip(BucketJson()));
  }
}
BENCHMARK(BM_CompressBucketReusedStream)->Unit(benchmark::kMicrosecond);

void BM_CompressBucketFreshStream(benchmark::State& state) {
  std::string out(256, '\0');
  for (auto _ : state) {
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(BucketJson().data()));
    s.avail_in = static_cast<uInt>(BucketJson().size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    deflateEnd(&s);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_CompressBucketFreshStream)->Unit(benchmark::kMicrosecond);

// Console output plus the decode ratio, from the same runs, in CPU time (the machine is shared:
// wall time counts the waits for a core). With --benchmark_repetitions the ratio is of medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double ns = run.GetAdjustedCPUTime() * NanosecondsPer(run.time_unit);
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Iteration) m_cpuNs[name].push_back(ns);
      else if (run.aggregate_name == "median") m_medianNs[name] = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    const double ours = Median("BM_JsonDecodeOurs"), theirs = Median("BM_JsonParseNlohmann");
    if (ours <= 0 || theirs <= 0) return;
    std::printf("ratio: %.2f (CPU time: JsonDecode %.0f ns / nlohmann::json::parse %.0f ns, %zu bytes; goal <= 2)\n",
                ours / theirs, ours, theirs, Text().size());
  }

private:
  static double NanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1.0;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1.0;
  }
  double Median(const std::string& name) const {
    if (auto m = m_medianNs.find(name); m != m_medianNs.end()) return m->second;
    auto it = m_cpuNs.find(name);
    if (it == m_cpuNs.end() || it->second.empty()) return 0.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  std::map<std::string, std::vector<double>> m_cpuNs;
  std::map<std::string, double> m_medianNs;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
