#pragma once
// The JSON report written at exit.

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/status.h"

namespace App {

/// Frame times of a run, for the report's percentiles. They are counted in a histogram of fixed
/// size (128 steps per power of two of nanoseconds), so memory stays flat however long the run: a
/// list of every frame grew by 1.7 MB per hour at 60 frames a second. A percentile is within 0.4 %
/// of the exact sample; the maximum is exact.
class FrameTimes {
public:
  FrameTimes();
  void Add(double milliseconds);
  /// {"p50", "p95", "p99", "max"} in milliseconds (all 0 without samples).
  nlohmann::json Summary() const;

private:
  std::vector<std::uint64_t> m_counts;  // by Bucket(nanoseconds)
  std::uint64_t m_total = 0;
  double m_max = 0.0;
};

/// Frame times split by what happened in the frame: an object spawned, an object's cube form shown
/// (its conversion), an object taken off the line (its removal after the return lane, or the
/// cleaning), a rocket's blast (every riding cube of its target knocked loose); frames with none of
/// these are "plain". A frame with several events counts under each. The kinds are read from the
/// run counters "objects_spawned", "objects_converted", "objects_removed" and "rocket_blasts"
/// before and after each frame.
class EventFrameTimes {
public:
  /// Reads the counters before a frame.
  void Before();
  /// Files the frame's time under the events it saw.
  void After(double milliseconds);
  /// {"spawn": {"frames", "p50", "p95", "max"}, "conversion": ..., "removal": ..., "blast": ...,
  /// "plain": ...}.
  nlohmann::json Summary() const;

private:
  struct Kind {
    const char* name;
    const char* counter;
  };
  static constexpr Kind KINDS[] = {{"spawn", "objects_spawned"},
                                   {"conversion", "objects_converted"},
                                   {"removal", "objects_removed"},
                                   {"blast", "rocket_blasts"}};
  static constexpr size_t COUNT = std::size(KINDS);
  std::int64_t m_seen[COUNT] = {};
  FrameTimes m_times[COUNT + 1];  // the last: plain frames
  std::uint64_t m_frames[COUNT + 1] = {};
};

/// CPU time of the calling thread in milliseconds (a frame's own work, without the time the
/// process waited for a core on a loaded machine).
double ThreadCpuMs();

/// Peak resident memory of this process in MiB.
double PeakRssMb();

/// The report with every field the tools read, 0 where nothing has counted yet; the game's report
/// writers fill in their parts.
/// `events`, when given, adds its summary under "frame_ms" as "events"; `cpu` and `cpuEvents` the
/// same of the main thread's CPU time per frame as "frame_ms" "cpu".
nlohmann::json BuildReport(int64_t frames, double gameSeconds, double wallSeconds, const FrameTimes& times,
                           const EventFrameTimes* events = nullptr, const FrameTimes* cpu = nullptr,
                           const EventFrameTimes* cpuEvents = nullptr);

Engine::Status WriteReport(const std::filesystem::path& file, const nlohmann::json& report);

}  // namespace App
