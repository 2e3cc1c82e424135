/*
 * Measures frames and builds the JSON report of a run. FrameTimes counts samples in a histogram
 * and reads percentiles back from it; EventFrameTimes keeps one FrameTimes per kind of event plus
 * one for plain frames, and sorts a frame by comparing run counters between Before and After.
 * BuildReport joins these summaries with the counters, peak memory and error count, and
 * WriteReport puts the result in a file.
 */
#include "app/report.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/upgrade_manager.h"
#include "platform/scene/counters.h"
#include "platform/scene/log.h"

namespace App {

namespace {

// Buckets of the frame-time histogram: values below 2^SUB_BITS nanoseconds each have their own;
// above, every power of two is split into 2^SUB_BITS equal steps.
constexpr int SUB_BITS = 7;
constexpr std::uint64_t SUB_COUNT = std::uint64_t{1} << SUB_BITS;
// 58 rows of 128 buckets, 7424 in all. The largest 64-bit value has shift 56 and lands in (57 <<
// 7) + 127 = 7423, the last one.
constexpr size_t BUCKETS = (64 - SUB_BITS + 1) * SUB_COUNT;

// The row comes from the highest set bit, the step within it from the 7 bits below. For 1000 ns
// the exponent is 9 and the shift 2, so the bucket is (3 << 7) + (250 - 128) = 506, shared by 1000
// to 1003 ns.
size_t Bucket(std::uint64_t ns) {
  if (ns < SUB_COUNT) return static_cast<size_t>(ns);
  const int exponent = std::bit_width(ns) - 1;  // SUB_BITS or more
  const int shift = exponent - SUB_BITS;
  return static_cast<size_t>((static_cast<std::uint64_t>(shift + 1) << SUB_BITS) + ((ns >> shift) - SUB_COUNT));
}

// The middle of a bucket, in nanoseconds.
double BucketMiddle(size_t bucket) {
  if (bucket < SUB_COUNT) return static_cast<double>(bucket);
  // Undoes Bucket: 506 gives shift 3 - 1 = 2 and step 122, so low is (128 + 122) × 4 = 1000 and
  // the middle 1002.
  const int shift = static_cast<int>(bucket >> SUB_BITS) - 1;
  const double low = std::ldexp(static_cast<double>(SUB_COUNT + (bucket & (SUB_COUNT - 1))), shift);
  return low + std::ldexp(0.5, shift);
}

}  // namespace

FrameTimes::FrameTimes() : m_counts(BUCKETS, 0) {}

void FrameTimes::Add(double milliseconds) {
  // NaN, infinite and negative times count as samples of 0, so the total still matches the number
  // of calls.
  const double ms = std::isfinite(milliseconds) && milliseconds > 0.0 ? milliseconds : 0.0;
  // The cap stays below 2^64 (about 1.845e19); converting a larger double to a 64-bit integer is
  // undefined.
  const double ns = std::min(ms * 1e6, 1.8e19);
  ++m_counts[Bucket(static_cast<std::uint64_t>(ns))];
  ++m_total;
  m_max = std::max(m_max, ms);
}

nlohmann::json FrameTimes::Summary() const {
  nlohmann::json out = {{"p50", 0.0}, {"p95", 0.0}, {"p99", 0.0}, {"max", 0.0}};
  if (m_total == 0) return out;
  // The sample at rank ceil(q × n), as a sorted list of every sample would give it.
  auto at = [&](double q) {
    const auto rank =
        std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(m_total))));
    std::uint64_t seen = 0;
    for (size_t b = 0; b < m_counts.size(); ++b) {
      seen += m_counts[b];
      // A bucket's middle can lie above the largest sample: a lone 1000 ns would read as 1002. The
      // cap keeps percentiles from exceeding "max".
      if (seen >= rank) return std::min(BucketMiddle(b) / 1e6, m_max);
    }
    return m_max;
  };
  out["p50"] = at(0.50);
  out["p95"] = at(0.95);
  out["p99"] = at(0.99);
  out["max"] = m_max;
  return out;
}

// Must run before every frame that After files; otherwise After compares with older counts and
// credits this frame with earlier events.
void EventFrameTimes::Before() {
  for (size_t k = 0; k < COUNT; ++k) m_seen[k] = Engine::Counters::Get(KINDS[k].counter);
}

void EventFrameTimes::After(double milliseconds) {
  bool any = false;
  for (size_t k = 0; k < COUNT; ++k) {
    // Only a change matters, not its size: three spawns in one frame file its time once under
    // "spawn".
    if (Engine::Counters::Get(KINDS[k].counter) == m_seen[k]) continue;
    m_times[k].Add(milliseconds);
    ++m_frames[k];
    any = true;
  }
  if (!any) {
    m_times[COUNT].Add(milliseconds);
    ++m_frames[COUNT];
  }
}

nlohmann::json EventFrameTimes::Summary() const {
  nlohmann::json out;
  for (size_t k = 0; k <= COUNT; ++k) {
    nlohmann::json times = m_times[k].Summary();
    out[k < COUNT ? KINDS[k].name : "plain"] = {
        {"frames", m_frames[k]}, {"p50", times["p50"]}, {"p95", times["p95"]}, {"max", times["max"]}};
  }
  return out;
}

double ThreadCpuMs() {
  timespec ts{};
#ifdef __EMSCRIPTEN__
  // This branch reads elapsed time, so waiting is included here. In both branches only the
  // difference between two readings is meaningful.
  clock_gettime(CLOCK_MONOTONIC, &ts);
#else
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#endif
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

nlohmann::json BuildReport(int64_t frames, double gameSeconds, double wallSeconds, const FrameTimes& times,
                           const EventFrameTimes* events, const FrameTimes* cpu, const EventFrameTimes* cpuEvents) {
  using Engine::Counters;
  nlohmann::json r;
  r["frames"] = frames;
  r["game_seconds"] = std::round(gameSeconds * 1e6) / 1e6;
  r["wall_seconds"] = wallSeconds;
  // The game's fields are 0 until its report writers fill them in from its components.
  r["money_at_start"] = 0;
  r["money"] = 0;
  r["levels"] = nlohmann::json::object();
  for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>())
    r["levels"][UpgradeManager::TypeName(type)] = 0;
  for (const char* name : {"bullets_fired", "cubes_knocked", "cubes_piped", "objects_spawned", "golden_spawned",
                           "popups_shown", "haptic_pulses"})
    r[name] = 0;
  for (const char* name : {"objects_alive_max", "physics_bodies_max", "draw_calls_max"}) r[name] = Counters::Get(name);
  r["screens"] = nlohmann::json::array();
  // This assignment sets the whole "frame_ms" object, so "events" and "cpu" have to be added after
  // it. `cpuEvents` is ignored when `cpu` is null.
  r["frame_ms"] = times.Summary();
  if (events != nullptr) r["frame_ms"]["events"] = events->Summary();
  if (cpu != nullptr) {
    r["frame_ms"]["cpu"] = cpu->Summary();
    if (cpuEvents != nullptr) r["frame_ms"]["cpu"]["events"] = cpuEvents->Summary();
  }
  r["peak_rss_mb"] = std::round(PeakRssMb() * 10.0) / 10.0;
  r["errors_logged"] = Engine::Log::ErrorCount();
  Counters::WriteReport(r);
  return r;
}

Engine::Status WriteReport(const std::filesystem::path& file, const nlohmann::json& report) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return Engine::Status::Fail(file.string() + ": cannot write the report");
  out << report.dump(2) << '\n';
  // Closing writes out the buffer, so the check after it also catches a failure, such as a full
  // disk, that the writes above did not show.
  out.close();
  if (!out) return Engine::Status::Fail(file.string() + ": cannot write the report");
  return Engine::Status::Ok();
}

}  // namespace App
