#pragma once
/// 64-bit integers and booleans in the preferences store, with a fixed encoding:
/// a long is the decimal text of the value, a boolean the integer 1 or 0.
///
///   PlumekGameplay::PreferencesExtension::SetLong("Resource_gems", 1LL << 40);
///
/// The forms without a store use the application's preferences store.

#include <cstdint>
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

  /// The default for a missing or empty entry; 0 for text that is not a decimal 64-bit integer.
  static std::int64_t GetLong(const Engine::PreferencesStore& store, const std::string& key,
                              std::int64_t defaultValue = 0);
  /// Writes the value's decimal digits, with "-" when negative.
  static void SetLong(Engine::PreferencesStore& store, const std::string& key, std::int64_t value);
  /// Writes the integer 1 for true, 0 for false.
  static void SetBool(Engine::PreferencesStore& store, const std::string& key, bool value);
  /// True exactly when the stored integer is 1 (the default stands in as 1 or 0 when missing).
  static bool GetBool(const Engine::PreferencesStore& store, const std::string& key,
                      bool defaultValue = false);
};

}  // namespace PlumekGameplay
