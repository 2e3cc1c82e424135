#pragma once
/// Named run counters for the end-of-run report ("bullets_fired", "cubes_knocked", ...), and
/// maxima ("objects_alive_max"). Reset by the test world.

#include <cstdint>
#include <map>
#include <string>
#include <functional>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Counters {
public:
  static void Add(const std::string& name, int64_t amount = 1);
  /// Keeps the largest value seen under `name`.
  static void Max(const std::string& name, int64_t value);
  static int64_t Get(const std::string& name);
  static const std::map<std::string, int64_t>& All();
  static void Reset();

  /// Adds a function that writes its part of the end-of-run report (money, levels, screens...).
  static void AddReportWriter(std::function<void(nlohmann::json&)> writer);
  /// Runs every report writer over `report`.
  static void WriteReport(nlohmann::json& report);
};

}  // namespace Engine
