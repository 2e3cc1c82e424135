#pragma once
/// The SQLite file behind Engine::PreferencesStore: opening it with checks, moving a broken file
/// aside, reading every row, and writing a batch of changes in one transaction. Only the store
/// uses it.

#include "platform/prefs/preferences_store.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

/// Writes one error line of the preferences store to the engine's log. Every message of the store
/// goes through here, so where they go is decided in one place.
void ReportPreferencesError(const std::string& line);
/// Writes one warning line of the preferences store (something worth telling that lost nothing).
void ReportPreferencesNote(const std::string& line);

class PreferencesFile {
public:
  using Values = std::map<std::string, PreferencesStore::Value>;
  /// Pending changes by key: a value to write, or none to delete the key.
  using Changes = std::map<std::string, std::optional<PreferencesStore::Value>>;

  /// Opens (or creates) the file and reads its rows into `values`. A file SQLite finds damaged, or
  /// one that is not a store of ours, is moved aside with its companions and a fresh one is
  /// created; bad rows are skipped. Each of these writes one error line (an empty file one
  /// warning). A file that cannot be opened or written (permissions, file descriptors, read-only)
  /// is left untouched: null, with the reason in `status`.
  static std::unique_ptr<PreferencesFile> Open(const std::filesystem::path& file, Values& values,
                                               Status& status);
  ~PreferencesFile();  ///< Closes the connection; SQLite checkpoints the journal on the way.
  PreferencesFile(const PreferencesFile&) = delete;
  PreferencesFile& operator=(const PreferencesFile&) = delete;

  /// Writes the changes in one transaction, deleting every row first when `deleteAll` is set.
  /// On failure nothing of the batch is in the file and the message is SQLite's.
  Status Write(bool deleteAll, const Changes& changes);
  /// Runs "PRAGMA integrity_check"; fails with its findings, row findings included.
  Status CheckIntegrity() const;
  const std::filesystem::path& File() const { return m_file; }  ///< The path it was opened with.

private:
  PreferencesFile(std::filesystem::path file, sqlite3* db);
  Status Prepare();
  static void Bind(sqlite3_stmt* stmt, const std::string& key, const PreferencesStore::Value& value);

  std::filesystem::path m_file;
  sqlite3* m_db = nullptr;
  // Prepared once and reused by every flush.
  sqlite3_stmt* m_begin = nullptr;
  sqlite3_stmt* m_commit = nullptr;
  sqlite3_stmt* m_rollback = nullptr;
  sqlite3_stmt* m_update = nullptr;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_deleteAll = nullptr;
};

}  // namespace Engine
