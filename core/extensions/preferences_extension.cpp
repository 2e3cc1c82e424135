#include "core/extensions/preferences_extension.h"

#include "core/utils/text.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekGameplay {

std::int64_t PreferencesExtension::GetLong(const Engine::PreferencesStore& store,
                                           const std::string& key, std::int64_t defaultValue) {
  const std::string text = store.GetString(key, "");
  if (text.empty()) return defaultValue;
  std::int64_t value = 0;
  return PlumekCore::Utils::ParseDecimalInt64(text, value) ? value : 0;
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
