/*
 * Tells missing, usable and damaged entries apart when it reads a long or a checked integer.
 * Damaged ones go through one local helper, which reports what is held and what the caller gets in
 * its place. The overloads without a store only fetch the application's preferences and forward to
 * the overloads that take one, so a change of behaviour belongs in the latter.
 */
#include "core/extensions/preferences_extension.h"

#include "core/savedata/damaged_value.h"
#include "core/utils/text.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekGameplay {

using PlumekCore::SaveData::DescribeStoredValue;
using PlumekCore::SaveData::KeepCorruptCopy;
using PlumekCore::SaveData::ReportDamagedValue;
using PlumekCore::Utils::Quoted;

namespace {

// One line for a stored value that cannot be read as asked: what it holds, and what it reads as.
void ReportDamaged(const std::string& key, const Engine::PreferencesStore::Value& stored, const std::string& why,
                   const std::string& readsAs) {
  const std::string held = DescribeStoredValue(stored);
  ReportDamagedValue(key, held, "stored value " + Quoted(key) + " is damaged (" + held + why + "); it reads as " + readsAs);
}

}  // namespace

std::int64_t PreferencesExtension::GetLong(Engine::PreferencesStore& store, const std::string& key,
                                           std::int64_t defaultValue) {
  std::optional<Engine::PreferencesStore::Value> stored = store.Get(key);
  if (!stored) return defaultValue;
  // get_if gives null when the entry holds another type, such as an integer. That case is reported
  // and yields the default, but no copy is kept.
  const std::string* text = std::get_if<std::string>(&*stored);
  if (text == nullptr) {
    ReportDamaged(key, *stored, ", not the decimal text of a 64-bit integer", std::to_string(defaultValue));
    return defaultValue;
  }
  // Empty text counts as missing, so it is not reported.
  if (text->empty()) return defaultValue;
  std::int64_t value = 0;
  if (PlumekCore::Utils::ParseDecimalInt64(*text, value)) return value;
  // The copy is made first because the report names its key. From here the result is 0 whatever
  // the default: the text "abc" read with a default of 5 gives 0.
  const std::string copy = KeepCorruptCopy(store, key, *stored);
  ReportDamaged(key, *stored, " is no decimal 64-bit integer", "0 and the text is kept as " + Quoted(copy));
  return 0;
}

std::optional<std::int32_t> PreferencesExtension::GetCheckedInt(const Engine::PreferencesStore& store,
                                                                const std::string& key) {
  std::optional<Engine::PreferencesStore::Value> stored = store.Get(key);
  if (!stored) return std::nullopt;
  // Nothing is converted: the text "7" counts as damaged, not as 7.
  if (const std::int32_t* value = std::get_if<std::int32_t>(&*stored)) return *value;
  ReportDamaged(key, *stored, ", not an integer", "if it were not there");
  return std::nullopt;
}

std::optional<std::int32_t> PreferencesExtension::GetCheckedInt(const std::string& key) {
  return GetCheckedInt(Engine::Application::Preferences(), key);
}

void PreferencesExtension::SetLong(Engine::PreferencesStore& store, const std::string& key,
                                   std::int64_t value) {
  // As text, 1LL << 40 is kept whole as 1099511627776, which a 32-bit integer entry could not
  // hold.
  store.SetString(key, std::to_string(value));
}

void PreferencesExtension::SetBool(Engine::PreferencesStore& store, const std::string& key, bool value) {
  store.SetInt(key, value ? 1 : 0);
}

bool PreferencesExtension::GetBool(const Engine::PreferencesStore& store, const std::string& key,
                                   bool defaultValue) {
  // The default takes the same 1 or 0 form as a stored value, so one comparison covers both. A
  // stored 2 reads as false.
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
