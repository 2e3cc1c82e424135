#pragma once
/// What a preferences store file holds, read without changing anything in its folder: for tools
/// that look at a store another program may be using (the save inspector).
///
///   auto snapshot = Engine::ReadPreferencesSnapshot(dataDir / "prefs.sqlite3");
///   if (!snapshot) return Fail(snapshot.Error());
///   for (const auto& [key, value] : snapshot->values) ...

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/preferences_store.h"
#include "platform/scene/result.h"

namespace Engine {

struct PreferencesSnapshot {
  std::map<std::string, PreferencesStore::Value> values;  ///< every usable row, by key
  std::vector<std::string> skippedRows;                   ///< why each unusable row was left out
};

/// Reads every row of the store `file` as its last complete save left it (its journal included).
/// Writes nothing next to it and takes no lock there: it reads a private copy of the file and its
/// journal. Fails with the reason when there is no such file, it cannot be read, or it is not a
/// store (damaged, foreign).
Result<PreferencesSnapshot> ReadPreferencesSnapshot(const std::filesystem::path& file);

}  // namespace Engine
