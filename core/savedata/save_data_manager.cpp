#include "core/savedata/save_data_manager.h"

#include <cmath>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/diagnostics/shared_systems.h"
#include "core/savedata/buckets.h"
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
  m_keyBucketDict.clear();
  m_storageKeyBucketDict.clear();
  m_buckets.clear();
  m_initialised = false;
  CreateBuckets();
  for (auto& bucket : m_buckets) bucket->AddKeys(m_keyBucketDict);
  for (auto& bucket : m_buckets) bucket->LoadFromDisk();
  TransferAnyDataBetweenBuckets();
  for (auto& bucket : m_buckets) bucket->RemoveAnyOldKeys();
  m_initialised = true;
}

void SaveDataManager::CreateBuckets() {
  AddBucket(std::make_unique<SaveData::BucketDevice>());
  AddBucket(std::make_unique<SaveData::BucketUseStats>());
  AddBucket(std::make_unique<SaveData::BucketAudio>());
  AddBucket(std::make_unique<SaveData::BucketHaptic>());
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

void SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket) {
  if (!bucket) return;
  const std::string key = bucket->GetBucketKey();
  bucket->BindStore(&m_store);
  BucketBase* added = bucket.get();
  auto existing = m_storageKeyBucketDict.find(key);
  if (existing != m_storageKeyBucketDict.end()) {
    if (!allowReplaceBucket) return;
    BucketBase* old = existing->second;
    // Keys of the replaced bucket must not lead to a bucket that is gone.
    std::erase_if(m_keyBucketDict, [old](const auto& entry) { return entry.second == old; });
    std::erase_if(m_buckets, [old](const auto& b) { return b.get() == old; });
    existing->second = added;
  } else {
    m_storageKeyBucketDict.emplace(key, added);
  }
  m_buckets.push_back(std::move(bucket));
  if (m_initialised) {
    added->AddKeys(m_keyBucketDict);
    added->LoadFromDisk();
  }
}

const JsonValue* SaveDataManager::Find(const BucketBase& bucket, const std::string& key,
                                       std::string_view subKey) const {
  if (subKey.empty()) return bucket.FindValue(key);
  return bucket.FindValue(FullKey(key, subKey));
}

std::int32_t SaveDataManager::GetIntInternal(const std::string& key, std::string_view subKey,
                                             std::int32_t defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  if (!value) return m_store.HasKey(key) ? m_store.GetInt(key, defaultValue) : defaultValue;
  const std::int32_t* integer = value->GetIf<std::int32_t>();
  return integer ? *integer : defaultValue;
}

std::int64_t SaveDataManager::GetLongInternal(const std::string& key, std::string_view subKey,
                                              std::int64_t defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  const std::string* text = value ? value->GetIf<std::string>() : nullptr;
  if (!text) return defaultValue;
  std::int64_t result = 0;
  return ParseDecimalInt64(*text, result) ? result : 0;
}

float SaveDataManager::GetFloatInternal(const std::string& key, std::string_view subKey,
                                        float defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  if (!value) return m_store.HasKey(key) ? m_store.GetFloat(key, 0.0f) : defaultValue;
  double number;
  return value->ToDouble(number) ? static_cast<float>(number) : defaultValue;
}

std::string SaveDataManager::GetStringInternal(const std::string& key, std::string_view subKey,
                                               const std::string& defaultValue) const {
  const BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return defaultValue;
  const JsonValue* value = Find(*bucket, key, subKey);
  if (!value) return m_store.HasKey(key) ? m_store.GetString(key, defaultValue) : defaultValue;
  const std::string* text = value->GetIf<std::string>();
  return text ? *text : defaultValue;
}

bool SaveDataManager::GetBoolInternal(const std::string& key, std::string_view subKey,
                                      bool defaultValue) const {
  return GetIntInternal(key, subKey, defaultValue ? 1 : 0) == 1;
}

BucketBase* SaveDataManager::BucketForChange(const std::string& key, std::string_view operation) const {
  BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) {
    DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "cannot " + std::string(operation) + " key " + Quoted(key) +
                        ": no bucket registers it");
  }
  return bucket;
}

void SaveDataManager::SetValue(const std::string& key, std::string_view subKey, JsonValue value) {
  if (BucketBase* bucket = BucketForChange(key, "write")) {
    (void)bucket->SetValue(FullKey(key, subKey), std::move(value));
  }
}

void SaveDataManager::SetIntInternal(const std::string& key, std::string_view subKey, std::int32_t value) {
  SetValue(key, subKey, JsonValue(value));
}

void SaveDataManager::SetLongInternal(const std::string& key, std::string_view subKey, std::int64_t value) {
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
  SetValue(key, subKey, JsonValue(value ? 1 : 0));
}

void SaveDataManager::DeleteKeyInternal(const std::string& key, std::string_view subKey) {
  if (BucketBase* bucket = BucketForChange(key, "delete")) bucket->DeleteKey(FullKey(key, subKey));
}

void SaveDataManager::DeleteKeyInternal(const std::string& key) {
  if (BucketBase* bucket = BucketForChange(key, "delete")) {
    bucket->DeleteKey(key);
    if (m_store.HasKey(key)) m_store.DeleteKey(key);
  }
}

void SaveDataManager::DeleteAll() {
  for (auto& bucket : m_buckets) bucket->DeleteAll();
}

void SaveDataManager::SaveToDisk() {
  for (auto& bucket : m_buckets) bucket->SaveToDisk();
}

void SaveDataManager::Flush() {
  if (auto status = m_store.Flush(); !status) {
    DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "the preferences store could not be flushed: " + status.Error());
  }
}

void SaveDataManager::Save() {
  SaveToDisk();
  Flush();
}

void SaveDataManager::DoOnApplicationPause(bool pause) {
  if (!pause) return;
  SaveToDisk();
  Flush();
}

void SaveDataManager::DoOnApplicationQuit() {
  SaveToDisk();
  Flush();
}

}  // namespace PlumekCore
