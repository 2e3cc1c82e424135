#pragma once
// The JSON report written at exit.

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/status.h"

namespace App {

/// Frame times of a run, for the report's percentiles.
class FrameTimes {
public:
  void Add(double milliseconds) { m_samples.push_back(milliseconds); }
  /// {"p50", "p95", "p99", "max"} in milliseconds (all 0 without samples).
  nlohmann::json Summary() const;

private:
  std::vector<double> m_samples;
};

/// Peak resident memory of this process in MiB.
double PeakRssMb();

/// The report with every field the tools read, 0 where nothing has counted yet; the game's report
/// writers fill in their parts.
nlohmann::json BuildReport(int64_t frames, double gameSeconds, double wallSeconds, const FrameTimes& times);

Engine::Status WriteReport(const std::filesystem::path& file, const nlohmann::json& report);

}  // namespace App
