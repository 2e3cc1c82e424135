#pragma once
/// What the save readers do with a stored value they cannot use: one error line that names the
/// key and what it holds, and, for a balance, a copy of the original kept in the store beside it
/// so that the next save cannot overwrite it unseen.
///
///   if (!parsed) {
///     const std::string copy = SaveData::KeepCorruptCopy(store, key, *stored);
///     SaveData::ReportDamagedValue(key, "abc", "text \"abc\" is no 64-bit integer; kept as " + Quoted(copy));
///   }

#include <string>
#include <string_view>

#include "platform/prefs/preferences_store.h"

namespace PlumekCore::SaveData {

/// Appended to a key for the copy of a damaged record or value: "<key>.corrupt", then
/// "<key>.corrupt-2", "-3", ... for later damages.
inline constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";

/// Writes `message` as one error line of the save data, once per run for each `key` and `damage`
/// (what was found there): a value read at every use (an upgrade level), or by readers with
/// different defaults, names its damage once. True when it wrote.
bool ReportDamagedValue(std::string_view key, std::string_view damage, const std::string& message);

/// Copies `original` into `store` under the first of "<key>.corrupt", "<key>.corrupt-2", ...
/// that is free, so an earlier copy is never overwritten; a copy that holds the same value
/// already is kept and named instead of adding another. Returns the key of the copy.
std::string KeepCorruptCopy(Engine::PreferencesStore& store, const std::string& key,
                            const Engine::PreferencesStore::Value& original);

/// The stored value as a log line shows it: text quoted and cut to 40 characters, numbers plain,
/// with its kind ("text \"abc\"", "the float 2.5", "the integer 7").
std::string DescribeStoredValue(const Engine::PreferencesStore::Value& value);

}  // namespace PlumekCore::SaveData
