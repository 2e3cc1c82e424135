#include "core/extensions/preferences_extension.h"

#include <charconv>

#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekGameplay {

std::int64_t PreferencesExtension::GetLong(const Engine::PreferencesStore& store,
                                           const std::string& key, std::int64_t defaultValue) {
  const std::string text = store.GetString(key, "");
  if (text.empty()) return defaultValue;
  std::string_view digits(text);
  if (digits[0] == '+') digits.remove_prefix(1);
  std::int64_t value = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || digits[0] == '+' || result.ec != std::errc() ||
      result.ptr != digits.data() + digits.size()) {
    return 0;
  }
  return value;
}

void PreferencesExtension::SetLong(Engine::PreferencesStore& store, const std::string& key,
                                   std::int64_t value) {
  store.SetString(key, std::to_string(value));
}

void PreferencesExtension::SetBool(Engine::PreferencesStore& store, const std::string& key, bool value) {
  store.SetInt(key, value ? 1 : 0);
}

bool PreferencesExtension::GetBool(const Engine::PreferencesStore& store, const std::string& key,
                                   bool defaultValue) {
  return store.GetInt(key, defaultValue ? 1 : 0) == 1;
}

std::int64_t PreferencesExtension::GetLong(const std::string& key, std::int64_t defaultValue) {
  return GetLong(Engine::Application::Preferences(), key, defaultValue);
}

void PreferencesExtension::SetLong(const std::string& key, std::int64_t value) {
  SetLong(Engine::Application::Preferences(), key, value);
}

void PreferencesExtension::SetBool(const std::string& key, bool value) {
  SetBool(Engine::Application::Preferences(), key, value);
}

bool PreferencesExtension::GetBool(const std::string& key, bool defaultValue) {
  return GetBool(Engine::Application::Preferences(), key, defaultValue);
}

}  // namespace PlumekGameplay
