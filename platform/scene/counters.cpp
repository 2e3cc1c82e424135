/*
 * Holds named totals and report callbacks in two separate process-wide containers, each built on
 * first use. WriteReport only runs the callbacks; it does not copy the totals itself.
 */
#include "platform/scene/counters.h"

#include <algorithm>
#include <vector>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {
std::map<std::string, int64_t>& Values() {
  static std::map<std::string, int64_t> s_values;
  return s_values;
}
std::vector<std::function<void(nlohmann::json&)>>& Writers() {
  static std::vector<std::function<void(nlohmann::json&)>> s_writers;
  return s_writers;
}
}  // namespace

void Counters::Add(const std::string& name, int64_t amount) { Values()[name] += amount; }
void Counters::Max(const std::string& name, int64_t value) {
  // The first value is stored as it is, so -5 followed by -8 leaves -5 rather than 0.
  auto [it, inserted] = Values().emplace(name, value);
  if (!inserted) it->second = std::max(it->second, value);
}
int64_t Counters::Get(const std::string& name) {
  // Looking up with find keeps a mere query from adding a zero entry to All().
  auto it = Values().find(name);
  return it == Values().end() ? 0 : it->second;
}
const std::map<std::string, int64_t>& Counters::All() { return Values(); }
void Counters::Reset() {
  Values().clear();
  // Writers go too, so they must be added again after a reset.
  Writers().clear();
}

void Counters::AddReportWriter(std::function<void(nlohmann::json&)> writer) { Writers().push_back(std::move(writer)); }

void Counters::WriteReport(nlohmann::json& report) {
  for (auto& writer : Writers()) writer(report);
}

}  // namespace Engine
