#pragma once
/// A bucket: one table of saved values, stored as one record string in the preferences store.
///
/// The record is a JSON object {"version": "0.0.1.0", "compressed": true, "data": "<Base64>"}
/// whose "data" is the GZip of the JSON text of the table. A record without "compressed": true is
/// the table itself. A record that cannot be read (not JSON, not an object, an empty text, a
/// "compressed" member that is neither true nor false, a payload that does not unpack) is copied
/// to "<bucket key>.corrupt" ("-2", "-3", ... after it, never overwriting an earlier copy) and the
/// bucket starts empty, so nothing saved is lost and start-up goes on.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/savedata/damaged_value.h"
#include "core/utils/json_value.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/result.h"

namespace PlumekCore::SaveData {

class BucketBase;

/// Registered key → the bucket that serves it.
using KeyBucketMap = std::unordered_map<std::string, BucketBase*>;

class BucketBase {
public:
  static constexpr std::string_view KEY_VERSION = "version";
  static constexpr std::string_view KEY_DATA = "data";
  static constexpr std::string_view KEY_COMPRESSED = "compressed";
  /// Appended to the bucket key for the copy of a record that could not be read.
  static constexpr std::string_view CORRUPT_SUFFIX = SaveData::CORRUPT_SUFFIX;

  BucketBase() = default;
  virtual ~BucketBase();
  BucketBase(const BucketBase&) = delete;
  BucketBase& operator=(const BucketBase&) = delete;

  /// Adds the keys this bucket serves to `keys`, with this bucket as value. A key that another
  /// bucket registered already stays with that bucket (one error line).
  virtual void AddKeys(KeyBucketMap& keys) {}
  virtual void RemoveAnyOldKeys() {}
  virtual void TransferAnyKeysToAnotherBucket() {}
  /// The key of this bucket's record in the preferences store.
  virtual std::string GetBucketKey() const = 0;
  /// Runs after every load, whether a record was found or not.
  virtual void ProcessDataFromDisk() {}
  virtual void HandleLegacyServerData(const Utils::JsonTable& data) {}
  virtual void HandleBucketServerData(const Utils::JsonTable& data) {}
  virtual std::optional<std::string> CutLegacyKey(const std::string& fullKey) { return std::nullopt; }

  /// The store this bucket loads from and saves into; the save data manager binds it.
  void BindStore(Engine::PreferencesStore* store) { m_store = store; }

  /// Adds or replaces the value and marks the bucket changed. A value holding an infinite or
  /// not-a-number float cannot be stored: refused with one error line, false.
  bool SetValue(const std::string& key, Utils::JsonValue value);
  /// The stored value, or `defaultValue` (then `hasKey` is left as the caller set it).
  const Utils::JsonValue& GetValue(std::string_view key, const Utils::JsonValue& defaultValue,
                                   bool& hasKey) const;
  /// The stored value or nullptr.
  const Utils::JsonValue* FindValue(std::string_view key) const { return m_data.Find(key); }
  /// Removes the value; marks the bucket changed only when there was one.
  void DeleteKey(std::string_view key);
  /// Empties the table and deletes the record from the store.
  void DeleteAll();
  /// Writes the record when the table changed since the last write; then marks it clean. A table
  /// whose JSON is larger than a record's reader accepts (Compression::MAX_DECOMPRESSED_BYTES) is
  /// not written: one error line, and the stored record stays as it was.
  void SaveToDisk();
  /// Replaces the table with the stored record's; an unreadable record is kept aside (see above).
  void LoadFromDisk();
  /// Keeps the record as it was loaded (before any save replaced it) as a ".corrupt" copy, for a
  /// value inside it that turned out damaged. Returns the copy's key; empty when no record was
  /// loaded (then there is nothing to keep).
  std::string KeepLoadedRecord();

  const Utils::JsonTable& GetData() const { return m_data; }
  /// The record table of the current data; none when it cannot be built.
  std::optional<Utils::JsonTable> GetCompressedData() const { return BuildCompressedData(); }
  std::optional<Utils::JsonTable> BuildCompressedData() const;
  /// The bucket table a record holds; fails with the reason when it holds none.
  static Engine::Result<Utils::JsonTable> BuildDecompressedData(const Utils::JsonTable& record);

  bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }
  void SetRecievedServerDataFlag(bool value) { m_recievedRecentServerData = value; }
  bool GetRecievedServerDataFlag() const { return m_recievedRecentServerData; }

protected:
  /// Registers `key` for this bucket (used by AddKeys overrides).
  void RegisterKey(KeyBucketMap& keys, const std::string& key);

  Utils::JsonTable m_data;
  std::optional<std::unordered_set<std::string>> m_keysToRemove;  // not used by this program
  std::unordered_set<std::string> m_keysToIgnoreOnServerLoad;
  bool m_needsSaveToDisk = false;
  bool m_recievedRecentServerData = false;

private:
  /// The record table (version, flag, packed data) of a table's JSON text; none when zlib fails.
  static std::optional<Utils::JsonTable> PackRecord(const std::string& json);
  /// The bucket table held by a stored record text, or the reason it holds none.
  Engine::Result<Utils::JsonTable> ReadRecord(std::string_view text) const;
  void KeepCorruptRecord(const std::string& reason);

  Engine::PreferencesStore* m_store = nullptr;
  /// The stored record as LoadFromDisk found it; none when there was none.
  std::optional<Engine::PreferencesStore::Value> m_loadedRecord;
};

}  // namespace PlumekCore::SaveData
