/*
 * Serves typed reads and writes of save data by passing each one to the bucket that registered the
 * key. Initialise has to run first, since until then the key map is empty, reads give their
 * defaults and writes are refused. Writes change the bucket's values, SaveToDisk has the buckets
 * write to the preferences store, and Flush then flushes that store. Several readers fall back to
 * a plain store entry when the bucket lacks the value, and values of the wrong type are reported
 * once per run.
 */
#include "core/savedata/save_data_manager.h"

#include <cmath>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/diagnostics/shared_systems.h"
#include "core/savedata/buckets.h"
#include "core/savedata/damaged_value.h"
#include "core/utils/number_format.h"
#include "core/utils/text.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekCore {

using SaveData::BucketBase;
using Utils::JsonValue;
using Debugging::DiagnosticsLogger;
using Debugging::SharedSystems;
using Utils::ParseDecimalInt64;
using Utils::Quoted;

// Key "level" with sub-key "2" gives "level2", the same full key as "level2" with an empty
// sub-key.
std::string FullKey(std::string_view key, std::string_view subKey) {
  std::string full;
  full.reserve(key.size() + subKey.size());
  full.append(key);
  full.append(subKey);
  return full;
}

SaveDataManager::SaveDataManager() : m_store(Engine::Application::Preferences()) {}

SaveDataManager::SaveDataManager(Engine::PreferencesStore& store) : m_store(store) {}

SaveDataManager::~SaveDataManager() = default;

void SaveDataManager::Initialise(IDelegate* del) {
  m_delegate = del;
  // Both maps hold plain pointers into m_buckets, so they are emptied together with it. Bucket
  // pointers obtained before a second Initialise are no longer valid after it.
  m_keyBucketDict.clear();
  m_storageKeyBucketDict.clear();
  m_buckets.clear();
  // While this is false, AddBucket neither maps keys nor loads, which leaves both to the loops
  // below.
  m_initialised = false;
  CreateBuckets();
  for (auto& bucket : m_buckets) bucket->AddKeys(m_keyBucketDict);
  for (auto& bucket : m_buckets) bucket->LoadFromDisk();
  // Runs after every bucket has loaded, so that source and target both have their data, and before
  // old keys are removed, so that a value is not dropped before it could be moved.
  TransferAnyDataBetweenBuckets();
  for (auto& bucket : m_buckets) bucket->RemoveAnyOldKeys();
  m_initialised = true;
}

void SaveDataManager::CreateBuckets() {
  AddBucket(std::make_unique<SaveData::BucketDevice>());
  AddBucket(std::make_unique<SaveData::BucketUseStats>());
  AddBucket(std::make_unique<SaveData::BucketAudio>());
  AddBucket(std::make_unique<SaveData::BucketHaptic>());
  // The framework's buckets are already in, so a project bucket that reuses one of their bucket
  // keys, such as "Audio", is discarded by AddBucket. Null entries are skipped.
  if (m_delegate) {
    std::vector<std::unique_ptr<BucketBase>> projectBuckets;
    m_delegate->CreateProjectBuckets(projectBuckets);
    for (auto& bucket : projectBuckets) {
      if (bucket) AddBucket(std::move(bucket));
    }
  }
}

void SaveDataManager::TransferAnyDataBetweenBuckets() {
  for (auto& bucket : m_buckets) bucket->TransferAnyKeysToAnotherBucket();
}

BucketBase* SaveDataManager::GetBucketForKey(const std::string& paramKey) const {
  auto it = m_keyBucketDict.find(paramKey);
  return it == m_keyBucketDict.end() ? nullptr : it->second;
}

// Takes ownership of the bucket. One that is turned down is destroyed on return, so a caller must
// not keep a pointer to it.
void SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket) {
  if (!bucket) return;
  const std::string key = bucket->GetBucketKey();
  bucket->BindStore(&m_store);
  // Taken before the move into m_buckets, after which `bucket` is null.
  BucketBase* added = bucket.get();
  auto existing = m_storageKeyBucketDict.find(key);
  if (existing != m_storageKeyBucketDict.end()) {
    if (!allowReplaceBucket) return;
    BucketBase* old = existing->second;
    // Keys of the replaced bucket must not lead to a bucket that is gone.
    std::erase_if(m_keyBucketDict, [old](const auto& entry) { return entry.second == old; });
    // Destroys the replaced bucket; its address must not be followed from here on. The new bucket
    // goes to the end of the list and does not take the old one's place in the order.
    std::erase_if(m_buckets, [old](const auto& b) { return b.get() == old; });
    existing->second = added;
  } else {
    m_storageKeyBucketDict.emplace(key, added);
  }
  m_buckets.push_back(std::move(bucket));
  // A bucket added after Initialise has missed its loops, so its keys are mapped and its data
  // loaded here. The transfer and old-key steps are not run for it.
  if (m_initialised) {
    added->AddKeys(m_keyBucketDict);
    added->LoadFromDisk();
  }
}

const JsonValue* SaveDataManager::Find(const BucketBase& bucket, const std::string& key,
                                       std::string_view subKey) const {
  // Gives the same result as the line below, without building a string for the common case of no
  // sub-key.
  if (subKey.empty()) return bucket.FindValue(key);
  return bucket.FindValue(FullKey(key, subKey));
}

void SaveDataManager::ReportDamagedValue(const std::string& key, std::string_view subKey, const std::string& what,
                                         const std::string& instead, bool keepRecord) const {
  BucketBase* bucket = GetBucketForKey(key);
  const std::string full = FullKey(key, subKey);
  std::string line = "saved value " + Quoted(full);
  if (bucket) line += " in bucket " + Quoted(bucket->GetBucketKey());
  line += " is damaged (" + what + "); it reads as " + instead;
  // The copy is made before the report so that the line can name it. An empty name means there is
  // no copy to mention.
  if (keepRecord && bucket) {
    const std::string copy = bucket->KeepLoadedRecord();
    if (!copy.empty()) line += " and the record is kept as " + Quoted(copy);
  }
  // The once-per-run check uses the full key and `what`, not the value read instead, so readers
  // with different defaults do not repeat the line.
  SaveData::ReportDamagedValue(full, what, line);
}

namespace {

// What a bucket value is, as a damage line names it.
std::string Describe(const JsonValue& value) {
  switch (value.Type()) {
    case Utils::JsonType::STRING: return SaveData::DescribeStoredValue(*value.GetIf<std::string>());
    case Utils::JsonType::NONE: return "null";
    case Utils::JsonType::BOOL: return *value.GetIf<bool>() ? "true" : "false";
    case Utils::JsonType::TABLE: return "a JSON object";
    case Utils::JsonType::LIST: return "a JSON list";
    case Utils::JsonType::INT32: return "the number " + std::to_string(*value.GetIf<std::int32_t>());
    case Utils::JsonType::INT64: return "the number " + std::to_string(*value.GetIf<std::int64_t>());
    case Utils::JsonType::FLOAT: return "the number " + Utils::FormatGeneral(*value.GetIf<float>());
    case Utils::JsonType::DOUBLE:
      // Narrowed to a float for the log text only, so digits beyond float precision are not shown.
      return "the number " + Utils::FormatGeneral(static_cast<float>(*value.GetIf<double>()));
  }
  return "a value";
}

}  // namespace

std::int32_t SaveDataManager::GetIntInternal(const std::string& key, std::string_view subKey,
                                             std::int32_t defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  if (!value) {
    // The fallback looks under the key alone, whatever the sub-key, which is why the report below
    // passes an empty sub-key.
    auto stored = m_store.Get(key);
    if (!stored) return defaultValue;
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&*stored)) return *integer;
    ReportDamagedValue(key, {}, "the store holds " + SaveData::DescribeStoredValue(*stored) + ", not an integer",
                       std::to_string(defaultValue), false);
    return defaultValue;
  }
  if (const std::int32_t* integer = value->GetIf<std::int32_t>()) return *integer;
  ReportDamagedValue(key, subKey, Describe(*value) + ", not a 32-bit integer", std::to_string(defaultValue), false);
  return defaultValue;
}

std::int64_t SaveDataManager::GetLongInternal(const std::string& key, std::string_view subKey,
                                              std::int64_t defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  // Unlike the int, float and string readers, this one has no fallback to a plain store entry.
  if (!value) return defaultValue;
  const std::string* text = value->GetIf<std::string>();
  if (!text) {
    // Passing true keeps the record as loaded, because a later save could otherwise overwrite the
    // damaged original.
    ReportDamagedValue(key, subKey, Describe(*value) + ", not the decimal text of a 64-bit integer",
                       std::to_string(defaultValue), true);
    return defaultValue;
  }
  std::int64_t result = 0;
  // With a default of 5, a missing value reads as 5, but text that does not parse reads as 0.
  if (ParseDecimalInt64(*text, result)) return result;
  ReportDamagedValue(key, subKey, Describe(*value) + " is no decimal 64-bit integer", "0", true);
  return 0;
}

float SaveDataManager::GetFloatInternal(const std::string& key, std::string_view subKey,
                                        float defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  if (!value) {
    auto stored = m_store.Get(key);
    if (!stored) return defaultValue;
    // A store entry of another kind reads as 0, whereas a value in the bucket that is no number
    // reads as the default.
    if (const float* number = std::get_if<float>(&*stored)) return *number;
    ReportDamagedValue(key, {}, "the store holds " + SaveData::DescribeStoredValue(*stored) + ", not a float", "0",
                       false);
    return 0.0f;
  }
  double number;
  // Accepts any stored number, so an integer 3 in the bucket reads as 3.0.
  if (value->ToDouble(number)) return static_cast<float>(number);
  ReportDamagedValue(key, subKey, Describe(*value) + ", not a number", Utils::FormatGeneral(defaultValue), false);
  return defaultValue;
}

std::string SaveDataManager::GetStringInternal(const std::string& key, std::string_view subKey,
                                               const std::string& defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  if (!value) {
    auto stored = m_store.Get(key);
    if (!stored) return defaultValue;
    if (const std::string* text = std::get_if<std::string>(&*stored)) return *text;
    ReportDamagedValue(key, {}, "the store holds " + SaveData::DescribeStoredValue(*stored) + ", not text",
                       Quoted(defaultValue), false);
    return defaultValue;
  }
  if (const std::string* text = value->GetIf<std::string>()) return *text;
  // A string key may hold nothing (null) by design; only another type is damage.
  if (value->Type() != Utils::JsonType::NONE)
    ReportDamagedValue(key, subKey, Describe(*value) + ", not text", Quoted(defaultValue), false);
  return defaultValue;
}

bool SaveDataManager::GetBoolInternal(const std::string& key, std::string_view subKey,
                                      bool defaultValue) const {
  // The default travels as 1 or 0 and comes back through the same comparison. A stored 2 reads as
  // false, while a value that is no 32-bit integer gives the default.
  return GetIntInternal(key, subKey, defaultValue ? 1 : 0) == 1;
}

// Reads of an unregistered key quietly give the default, but a change would be lost, so it is
// logged. Callers must check for nullptr.
BucketBase* SaveDataManager::BucketForChange(const std::string& key, std::string_view operation) const {
  BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) {
    DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "cannot " + std::string(operation) + " key " + Quoted(key) +
                        ": no bucket registers it");
  }
  return bucket;
}

// The bucket is looked up by the key alone and the value is stored under the full key, so sub-keys
// need no registration of their own.
void SaveDataManager::SetValue(const std::string& key, std::string_view subKey, JsonValue value) {
  if (BucketBase* bucket = BucketForChange(key, "write")) {
    (void)bucket->SetValue(FullKey(key, subKey), std::move(value));
  }
}

void SaveDataManager::SetIntInternal(const std::string& key, std::string_view subKey, std::int32_t value) {
  SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetLongInternal(const std::string& key, std::string_view subKey, std::int64_t value) {
  // Stored as text because GetLongInternal accepts nothing else; a JSON number here would be
  // reported as damaged on the next read.
  SetValue(key, subKey, JsonValue(std::to_string(value)));
}

void SaveDataManager::SetFloatInternal(const std::string& key, std::string_view subKey, float value) {
  SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetStringInternal(const std::string& key, std::string_view subKey,
                                        const std::string& value) {
  SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetBoolInternal(const std::string& key, std::string_view subKey, bool value) {
  // Stored as an integer, not a JSON boolean, to match GetBoolInternal, which reads through
  // GetIntInternal.
  SetValue(key, subKey, JsonValue(value ? 1 : 0));
}

void SaveDataManager::DeleteKeyInternal(const std::string& key, std::string_view subKey) {
  // Removes only the bucket's value. A plain store entry under the key stays, so a later int,
  // float or string read can still fall back to it.
  if (BucketBase* bucket = BucketForChange(key, "delete")) bucket->DeleteKey(FullKey(key, subKey));
}

void SaveDataManager::DeleteKeyInternal(const std::string& key) {
  if (BucketBase* bucket = BucketForChange(key, "delete")) {
    bucket->DeleteKey(key);
    // Without this, the int, float and string readers would fall back to the store's entry and the
    // deleted key would seem to keep a value.
    if (m_store.HasKey(key)) m_store.DeleteKey(key);
  }
}

void SaveDataManager::DeleteAll() {
  // The buckets and the key map stay in place, so keys can be written again without another
  // Initialise.
  for (auto& bucket : m_buckets) bucket->DeleteAll();
}

void SaveDataManager::SaveToDisk() {
  for (auto& bucket : m_buckets) bucket->SaveToDisk();
}

void SaveDataManager::Flush() {
  // A failed flush is logged and not returned, so callers of Save cannot tell that it failed.
  if (auto status = m_store.Flush(); !status) {
    DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "the preferences store could not be flushed: " + status.Error());
  }
}

void SaveDataManager::Save() {
  // The buckets must write first, since a flush covers only what has already reached the store.
  SaveToDisk();
  Flush();
}

void SaveDataManager::DoOnApplicationPause(bool pause) {
  // Resuming changes nothing, so only the move into pause writes.
  if (!pause) return;
  SaveToDisk();
  Flush();
}

void SaveDataManager::DoOnApplicationQuit() {
  SaveToDisk();
  Flush();
}

}  // namespace PlumekCore
