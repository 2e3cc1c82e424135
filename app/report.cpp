#include "app/report.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "game/upgrade_manager.h"
#include "platform/scene/counters.h"
#include "platform/scene/log.h"

namespace App {

nlohmann::json FrameTimes::Summary() const {
  nlohmann::json out = {{"p50", 0.0}, {"p95", 0.0}, {"p99", 0.0}, {"max", 0.0}};
  if (m_samples.empty()) return out;
  std::vector<double> sorted = m_samples;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) {
    size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
  };
  out["p50"] = at(0.50);
  out["p95"] = at(0.95);
  out["p99"] = at(0.99);
  out["max"] = sorted.back();
  return out;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

nlohmann::json BuildReport(int64_t frames, double gameSeconds, double wallSeconds, const FrameTimes& times) {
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
  r["frame_ms"] = times.Summary();
  r["peak_rss_mb"] = std::round(PeakRssMb() * 10.0) / 10.0;
  r["errors_logged"] = Engine::Log::ErrorCount();
  Counters::WriteReport(r);
  return r;
}

Engine::Status WriteReport(const std::filesystem::path& file, const nlohmann::json& report) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return Engine::Status::Fail(file.string() + ": cannot write the report");
  out << report.dump(2) << '\n';
  out.close();
  if (!out) return Engine::Status::Fail(file.string() + ": cannot write the report");
  return Engine::Status::Ok();
}

}  // namespace App
