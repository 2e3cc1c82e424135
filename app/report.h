#pragma once
// The JSON report written at exit.

#include <cstdint>
#include <filesystem>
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

/// Peak resident memory of this process in MiB.
double PeakRssMb();

/// The report with every field the tools read, 0 where nothing has counted yet; the game's report
/// writers fill in their parts.
nlohmann::json BuildReport(int64_t frames, double gameSeconds, double wallSeconds, const FrameTimes& times);

Engine::Status WriteReport(const std::filesystem::path& file, const nlohmann::json& report);

}  // namespace App
