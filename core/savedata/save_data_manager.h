#pragma once
/// The save data: every bucket, typed reads and writes by key, and their way to the store.
///
///   PlumekCore::SaveDataManager saveData;         // on Engine::Application::Preferences()
///   saveData.Initialise(&projectSaveDataInterface);  // creates and loads every bucket
///   saveData.SetInt("progress_manager_level", "", 3);
///   int level = saveData.GetInt("progress_manager_level", "", 0);
///   saveData.DoOnApplicationPause(true);          // writes changed buckets, flushes the store
///
/// A key is served by the bucket that registered it; a sub-key is appended to the key without a
/// separator (an empty sub-key means none), and the bucket is always found by the key alone.
/// Reads of an unregistered key give the default; writes and deletes of one are refused with one
/// error line. A read whose stored value is of another type than asked, or a long whose text is
/// no 64-bit integer, gives the default (0 for such a text) with one error line naming the key
/// (once per run); a damaged long also keeps its bucket's record as loaded as a ".corrupt" copy,
/// so the next save cannot destroy the original unseen.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/savedata/bucket_base.h"
#include "core/savedata/save_data_holders.h"
#include "core/utils/json_serializer.h"

namespace Engine {
class PreferencesStore;
}

namespace PlumekCore {

class SaveDataManager {
public:
  /// Supplies the project's buckets.
  class IDelegate {
  public:
    virtual ~IDelegate() = default;
    /// Appends the project's buckets to `bucketsToAdd`.
    virtual void CreateProjectBuckets(std::vector<std::unique_ptr<SaveData::BucketBase>>& bucketsToAdd) = 0;
  };

  /// A list stored as one string: {"savedList": [...]}.
  template <class T>
  struct ListSaveHolder {
    std::vector<T> savedList;
  };
  /// A map stored as one string: {"key": [...], "value": [...]}, parallel lists.
  template <class K, class V>
  struct TemplateDictionary {
    std::vector<K> key;
    std::vector<V> value;
  };

  /// The buckets load from and save into the application's preferences store.
  SaveDataManager();
  /// The buckets load from and save into `store`, which must outlive the manager.
  explicit SaveDataManager(Engine::PreferencesStore& store);
  virtual ~SaveDataManager();
  SaveDataManager(const SaveDataManager&) = delete;
  SaveDataManager& operator=(const SaveDataManager&) = delete;

  virtual bool WantsServerTransfer() const { return false; }

  /// Creates the framework's and the project's buckets, maps their keys and loads them.
  /// `del` may be null (no project buckets).
  void Initialise(IDelegate* del);
  /// The bucket that registered `paramKey`, or nullptr.
  SaveData::BucketBase* GetBucketForKey(const std::string& paramKey) const;
  /// Registers a bucket by its bucket key. A bucket key taken already keeps its bucket unless
  /// replacement is allowed. After Initialise the new bucket's keys are mapped and it is loaded.
  void AddBucket(std::unique_ptr<SaveData::BucketBase> bucket, bool allowReplaceBucket = false);
  /// All buckets in creation order.
  const std::vector<std::unique_ptr<SaveData::BucketBase>>& Buckets() const { return m_buckets; }

  /// A stored value of the full key that its reader cannot use: one error line (once per run)
  /// naming the key, its bucket, `what` it holds and the value read `instead`; with `keepRecord`
  /// the bucket's record as loaded is kept as a ".corrupt" copy and the line names the copy.
  void ReportDamagedValue(const std::string& key, std::string_view subKey, const std::string& what,
                          const std::string& instead, bool keepRecord) const;

  /// 32-bit integer; falls back to the store's integer under `key` when the bucket lacks it.
  std::int32_t GetIntInternal(const std::string& key, std::string_view subKey, std::int32_t defaultValue) const;
  /// 64-bit integer stored as decimal text; text that is no decimal integer reads as 0, a value
  /// that is no text as the default (both damaged: see above).
  std::int64_t GetLongInternal(const std::string& key, std::string_view subKey, std::int64_t defaultValue) const;
  /// Any stored number as a float; falls back to the store's float under `key` (0 when none).
  float GetFloatInternal(const std::string& key, std::string_view subKey, float defaultValue) const;
  /// String; falls back to the store's string under `key`.
  std::string GetStringInternal(const std::string& key, std::string_view subKey, const std::string& defaultValue) const;
  /// Boolean stored as the integer 1 (true) or anything else (false).
  bool GetBoolInternal(const std::string& key, std::string_view subKey, bool defaultValue) const;

  void SetIntInternal(const std::string& key, std::string_view subKey, std::int32_t value);
  void SetLongInternal(const std::string& key, std::string_view subKey, std::int64_t value);
  /// An infinite or not-a-number value is refused with one error line.
  void SetFloatInternal(const std::string& key, std::string_view subKey, float value);
  void SetStringInternal(const std::string& key, std::string_view subKey, const std::string& value);
  void SetBoolInternal(const std::string& key, std::string_view subKey, bool value);
  /// Stores the value as it is.
  void SetValue(const std::string& key, std::string_view subKey, Utils::JsonValue value);

  std::int32_t GetInt(const std::string& key, std::string_view subKey, std::int32_t defaultValue = 0) const { return GetIntInternal(key, subKey, defaultValue); }
  std::int64_t GetLong(const std::string& key, std::string_view subKey, std::int64_t defaultValue = 0) const { return GetLongInternal(key, subKey, defaultValue); }
  float GetFloat(const std::string& key, std::string_view subKey, float defaultValue = 0.0f) const { return GetFloatInternal(key, subKey, defaultValue); }
  std::string GetString(const std::string& key, std::string_view subKey, const std::string& defaultValue) const { return GetStringInternal(key, subKey, defaultValue); }
  bool GetBool(const std::string& key, std::string_view subKey, bool defaultValue = false) const { return GetBoolInternal(key, subKey, defaultValue); }
  void SetInt(const std::string& key, std::string_view subKey, std::int32_t value) { SetIntInternal(key, subKey, value); }
  void SetLong(const std::string& key, std::string_view subKey, std::int64_t value) { SetLongInternal(key, subKey, value); }
  void SetFloat(const std::string& key, std::string_view subKey, float value) { SetFloatInternal(key, subKey, value); }
  void SetString(const std::string& key, std::string_view subKey, const std::string& value) { SetStringInternal(key, subKey, value); }
  void SetBool(const std::string& key, std::string_view subKey, bool value) { SetBoolInternal(key, subKey, value); }

  /// The list stored under the key; empty when absent or unreadable.
  template <class T>
  std::vector<T> GetList(const std::string& key, std::string_view subKey) const;
  template <class T>
  void SetList(const std::string& key, std::string_view subKey, const std::vector<T>& list);
  /// The map stored under the key; empty when absent or unreadable. Pairs beyond the shorter of
  /// the two stored lists are dropped; a repeated key keeps its last value.
  template <class K, class V>
  std::map<K, V> GetDictionary(const std::string& key, std::string_view subKey) const;
  template <class K, class V>
  void SetDictionary(const std::string& key, std::string_view subKey, const std::map<K, V>& map);

  /// Removes the value under the full key in the key's bucket.
  void DeleteKey(const std::string& key, std::string_view subKey) { DeleteKeyInternal(key, subKey); }
  void DeleteKeyInternal(const std::string& key, std::string_view subKey);
  /// Removes the value under the key and the store's entry of the same name.
  void DeleteKeyInternal(const std::string& key);
  /// Empties every bucket and deletes every bucket record from the store.
  void DeleteAll();
  /// Writes every changed bucket into the store (in memory until the store is flushed).
  void SaveToDisk();
  /// SaveToDisk, then flushes the store.
  void Save();
  /// On pause (true): SaveToDisk and flush; nothing on resume.
  void DoOnApplicationPause(bool pause);
  /// SaveToDisk and flush.
  void DoOnApplicationQuit();

  Engine::PreferencesStore& Store() const { return m_store; }

protected:
  /// Adds the framework's buckets, then the delegate's.
  virtual void CreateBuckets();
  virtual void TransferAnyDataBetweenBuckets();

private:
  /// The bucket for a write or delete; nullptr (with one error line) for an unregistered key.
  SaveData::BucketBase* BucketForChange(const std::string& key, std::string_view operation) const;
  /// The stored value under the full key, or nullptr.
  const Utils::JsonValue* Find(const SaveData::BucketBase& bucket, const std::string& key,
                               std::string_view subKey) const;
  void Flush();

  SaveDataManager::IDelegate* m_delegate = nullptr;
  SaveData::KeyBucketMap m_keyBucketDict;
  std::unordered_map<std::string, SaveData::BucketBase*> m_storageKeyBucketDict;
  std::vector<std::unique_ptr<SaveData::BucketBase>> m_buckets;
  Engine::PreferencesStore& m_store;
  bool m_initialised = false;
};

/// The key followed by the sub-key (the key alone for an empty sub-key).
std::string FullKey(std::string_view key, std::string_view subKey);

template <class T>
std::vector<T> SaveDataManager::GetList(const std::string& key, std::string_view subKey) const {
  const std::string text = GetStringInternal(key, subKey, "");
  if (text.empty()) return {};
  const Utils::JsonValue holder = Utils::JsonSerializer::JsonDecode(text);
  const Utils::JsonTable* table = holder.GetIf<Utils::JsonTable>();
  const Utils::JsonValue* saved = table ? table->Find("savedList") : nullptr;
  const Utils::JsonList* list = saved ? saved->GetIf<Utils::JsonList>() : nullptr;
  if (!list) return {};
  std::vector<T> result(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!SaveData::JsonConvert<T>::FromJson((*list)[i], result[i])) return {};
  }
  return result;
}

template <class T>
void SaveDataManager::SetList(const std::string& key, std::string_view subKey, const std::vector<T>& list) {
  Utils::JsonList elements;
  elements.reserve(list.size());
  for (const T& element : list) elements.push_back(SaveData::JsonConvert<T>::ToJson(element));
  Utils::JsonTable holder;
  holder.Set("savedList", std::move(elements));
  if (auto text = Utils::JsonSerializer::JsonEncode(holder)) SetStringInternal(key, subKey, *text);
  else SetValue(key, subKey, std::move(holder));  // refused there with its error line
}

template <class K, class V>
std::map<K, V> SaveDataManager::GetDictionary(const std::string& key, std::string_view subKey) const {
  const std::string text = GetStringInternal(key, subKey, "");
  if (text.empty()) return {};
  const Utils::JsonValue holder = Utils::JsonSerializer::JsonDecode(text);
  const Utils::JsonTable* table = holder.GetIf<Utils::JsonTable>();
  const Utils::JsonValue* keysValue = table ? table->Find("key") : nullptr;
  const Utils::JsonValue* valuesValue = table ? table->Find("value") : nullptr;
  const Utils::JsonList* keys = keysValue ? keysValue->GetIf<Utils::JsonList>() : nullptr;
  const Utils::JsonList* values = valuesValue ? valuesValue->GetIf<Utils::JsonList>() : nullptr;
  if (!keys || !values) return {};
  std::map<K, V> result;
  const std::size_t count = std::min(keys->size(), values->size());
  for (std::size_t i = 0; i < count; ++i) {
    K k{};
    V v{};
    if (!SaveData::JsonConvert<K>::FromJson((*keys)[i], k) ||
        !SaveData::JsonConvert<V>::FromJson((*values)[i], v)) {
      return {};
    }
    result.insert_or_assign(std::move(k), std::move(v));
  }
  return result;
}

template <class K, class V>
void SaveDataManager::SetDictionary(const std::string& key, std::string_view subKey, const std::map<K, V>& map) {
  Utils::JsonList keys, values;
  for (const auto& [k, v] : map) {
    keys.push_back(SaveData::JsonConvert<K>::ToJson(k));
    values.push_back(SaveData::JsonConvert<V>::ToJson(v));
  }
  Utils::JsonTable holder;
  holder.Set("key", std::move(keys));
  holder.Set("value", std::move(values));
  if (auto text = Utils::JsonSerializer::JsonEncode(holder)) SetStringInternal(key, subKey, *text);
  else SetValue(key, subKey, std::move(holder));
}

}  // namespace PlumekCore
