#pragma once
/// 64-bit integers and booleans in the preferences store, with a fixed encoding:
/// a long is the decimal text of the value, a boolean the integer 1 or 0.
///
///   PlumekGameplay::PreferencesExtension::SetLong("Resource_gems", 1LL << 40);
///
/// The forms without a store use the application's preferences store. A stored value these
/// readers cannot use is never taken silently: one error line names the key and what it holds
/// (once per run), and a long's original text is kept as "<key>.corrupt" before anything can
/// overwrite it.

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {
class PreferencesStore;
}

namespace PlumekGameplay {

class PreferencesExtension {
public:
  static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
  static void SetLong(const std::string& key, std::int64_t value);
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue = false);

  /// The default for a missing or empty entry; 0 for text that is not a decimal 64-bit integer
  /// (damaged: one error line, the text kept as a ".corrupt" copy); the default, with one error
  /// line, for a value that is no text.
  static std::int64_t GetLong(Engine::PreferencesStore& store, const std::string& key,
                              std::int64_t defaultValue = 0);
  /// Writes the value's decimal digits, with "-" when negative.
  static void SetLong(Engine::PreferencesStore& store, const std::string& key, std::int64_t value);
  /// Writes the integer 1 for true, 0 for false.
  static void SetBool(Engine::PreferencesStore& store, const std::string& key, bool value);
  /// True exactly when the stored integer is 1 (the default stands in as 1 or 0 when missing).
  static bool GetBool(const Engine::PreferencesStore& store, const std::string& key,
                      bool defaultValue = false);
  /// The integer stored under `key`; none when there is none, and none with one error line (once
  /// per run) when the entry holds text or a float, which no writer of an integer key stores.
  static std::optional<std::int32_t> GetCheckedInt(const Engine::PreferencesStore& store, const std::string& key);
  static std::optional<std::int32_t> GetCheckedInt(const std::string& key);
};

}  // namespace PlumekGameplay
