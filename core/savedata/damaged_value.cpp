/*
 * Reports stored values that cannot be used, keeps copies of them in the store and words them for
 * log lines.
 */
#include "core/savedata/damaged_value.h"

#include <set>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/diagnostics/shared_systems.h"
#include "core/utils/number_format.h"
#include "core/utils/process_state.h"
#include "core/utils/text.h"

namespace PlumekCore::SaveData {

namespace {
constexpr std::size_t SHOWN_TEXT = 40;
}  // namespace

bool ReportDamagedValue(std::string_view key, std::string_view damage, const std::string& message) {
  // Shared by all callers, so two readers that meet the same damage write one line between them.
  static Utils::ProcessState<std::set<std::string, std::less<>>> s_reported;
  std::string entry;
  entry.reserve(key.size() + 1 + damage.size());
  // The line break keeps the two parts apart: key "ab" with damage "c" and key "a" with damage
  // "bc" stay different entries.
  entry.append(key).append(1, '\n').append(damage);
  if (!s_reported.Get().insert(std::move(entry)).second) return false;
  Debugging::DiagnosticsLogger::Error(Debugging::SharedSystems::SAVE_DATA, message);
  return true;
}

std::string KeepCorruptCopy(Engine::PreferencesStore& store, const std::string& key,
                            const Engine::PreferencesStore::Value& original) {
  const std::string base = key + std::string(CORRUPT_SUFFIX);
  // Tries "key.corrupt", "key.corrupt-2", "key.corrupt-3" and so on until a name is free or
  // already holds this value. Repeated calls with one text value therefore add a single copy.
  for (int n = 1;; ++n) {
    const std::string copy = n == 1 ? base : base + "-" + std::to_string(n);
    std::optional<Engine::PreferencesStore::Value> held = store.Get(copy);
    if (held && *held == original) return copy;
    if (held) continue;
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          // Each kind is written with its own setter, so the copy has the original's type and can
          // compare equal to it later.
          if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(copy, value);
          else if constexpr (std::is_same_v<T, float>) store.SetFloat(copy, value);
          else store.SetString(copy, value);
        },
        original);
    return copy;
  }
}

std::string DescribeStoredValue(const Engine::PreferencesStore::Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) return "the integer " + std::to_string(v);
        else if constexpr (std::is_same_v<T, float>) return "the float " + Utils::FormatGeneral(v);
        else if (v.size() <= SHOWN_TEXT) return "text " + Utils::Quoted(v);
        else return "text " + Utils::Quoted(v.substr(0, SHOWN_TEXT)) + "... (" + std::to_string(v.size()) + " bytes)";
      },
      value);
}

}  // namespace PlumekCore::SaveData
