#pragma once
/// The persistent key-value preferences store: 32-bit integers, floats and strings.
///
///   Engine::PreferencesStore store;
///   if (auto r = store.Open(dataDir / "prefs.sqlite3"); !r) Engine::Log::Error(r.Error());  // in memory
///   store.SetInt("permissions_asked", 1);
///   if (auto r = store.Flush(); !r) Engine::Log::Error(r.Error());  // every change since the last flush, in one transaction
///
/// The whole file is read when the store opens; values live in memory and reach the file only on
/// Flush(), so a crash leaves the last complete flush. A file that fails its integrity check or
/// is not a store of ours is moved aside (renamed with a time stamp) and a fresh store starts; a
/// file that merely cannot be opened or written is left as it is and Open() fails.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/scene/status.h"

namespace Engine {

class PreferencesStore {
public:
  using Value = std::variant<int32_t, float, std::string>;

  PreferencesStore();   ///< An in-memory store with no file until Open().
  ~PreferencesStore();  ///< Closes the file without flushing.
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  /// Opens (or creates) the file and reads every value. A damaged or foreign file is moved aside
  /// to "<name>.corrupt-<UTC time stamp>" and a fresh one is created; one error line names both.
  /// An empty (0-byte) file becomes a fresh store with one warning line. Fails, leaving the file
  /// untouched, when it cannot be opened or written (permission denied, no file descriptors left,
  /// read-only); the store then works in memory, without a file. Opening a store that already has
  /// a file closes that one first, dropping pending changes.
  Status Open(const std::filesystem::path& file);
  /// Path of the open file; empty for a store that has none.
  const std::filesystem::path& File() const;

  /// Default when absent or of another kind.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  /// Default when absent or of another kind.
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  /// Default when absent or of another kind.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;  ///< True for a value of any kind.
  /// The stored value of any kind, none when absent.
  std::optional<Value> Get(const std::string& key) const;

  void SetInt(const std::string& key, int32_t value);  ///< Replaces a value of any kind.
  /// Replaces a value of any kind. NaN cannot be stored (the file holds no NaN): it is refused
  /// with an error line and the old value stays.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);  ///< Replaces a value of any kind.
  void DeleteKey(const std::string& key);  ///< Removes the key; nothing happens when it is absent.
  void DeleteAll();                        ///< Removes every key, also rows skipped at Open as bad.

  /// Writes every change since the last flush in one SQLite transaction and merges the journal
  /// back into the file. With no file it only forgets the pending changes. Fails with the SQLite
  /// message (a full disk, a lock); the changes stay pending for the next flush.
  Status Flush();
  /// Number of flushes that wrote to the file (for reports and tests).
  int FlushCount() const;
  /// Runs SQLite's integrity check on the open file (for tests and diagnostics). Ok when it reports
  /// "ok"; fails with its findings (a row skipped at Open counts too), or when there is no file.
  Status CheckIntegrity() const;

private:
  struct Impl;
  Impl* m_impl;
};

}  // namespace Engine
