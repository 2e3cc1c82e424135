/*
 * Keeps preferences in an in-memory map beside a record of unsaved changes. Open fills the map
 * from the SQLite file, getters read only the map, and accepted sets and deletes go to both. Flush
 * hands the record to PreferencesFile as one batch and empties it once that succeeds. Without an
 * open file the same calls work on memory alone.
 */
#include "platform/prefs/preferences_store.h"

#include "platform/prefs/browser_storage.h"
#include "platform/prefs/preferences_file.h"

#include <cmath>
#include <memory>

namespace Engine {

struct PreferencesStore::Impl {
  std::unique_ptr<PreferencesFile> file;
  PreferencesFile::Values values;
  PreferencesFile::Changes pending;
  bool pendingDeleteAll = false;
  int flushCount = 0;

  // Copies into the map before moving into the pending record; in the other order the map could
  // receive a moved-from string. Setting a key twice before a flush leaves one pending entry, the
  // later value.
  void Set(const std::string& key, Value value) {
    values[key] = value;
    pending[key] = std::move(value);
  }
};

PreferencesStore::PreferencesStore() : m_impl(new Impl) {}

PreferencesStore::~PreferencesStore() { delete m_impl; }

Status PreferencesStore::Open(const std::filesystem::path& file) {
  // Closes the old connection before the new one opens, so reopening the same path does not hold
  // it twice. flushCount is not reset and keeps counting across files.
  m_impl->file.reset();
  m_impl->values.clear();
  m_impl->pending.clear();
  m_impl->pendingDeleteAll = false;
  Status status;
  m_impl->file = PreferencesFile::Open(file, m_impl->values, status);
  return status;
}

const std::filesystem::path& PreferencesStore::File() const {
  static const std::filesystem::path s_none;
  return m_impl->file ? m_impl->file->File() : s_none;
}

int32_t PreferencesStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto it = m_impl->values.find(key);
  // get_if yields null for another kind, so nothing is converted: a key holding the float 2.0
  // returns defaultValue here.
  const auto* value = it == m_impl->values.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float PreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
  const auto it = m_impl->values.find(key);
  const auto* value = it == m_impl->values.end() ? nullptr : std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto it = m_impl->values.find(key);
  const auto* value = it == m_impl->values.end() ? nullptr : std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

bool PreferencesStore::HasKey(const std::string& key) const { return m_impl->values.count(key) != 0; }

std::optional<PreferencesStore::Value> PreferencesStore::Get(const std::string& key) const {
  const auto it = m_impl->values.find(key);
  if (it == m_impl->values.end()) return std::nullopt;
  return it->second;
}

void PreferencesStore::SetInt(const std::string& key, int32_t value) { m_impl->Set(key, value); }

void PreferencesStore::SetFloat(const std::string& key, float value) {
  // SQLite turns NaN into NULL, which the table refuses: one such value would fail every flush.
  if (std::isnan(value)) {
    ReportPreferencesError("preferences store: refused NaN for the float key " + key + "; the old value stays");
    return;
  }
  m_impl->Set(key, value);
}

void PreferencesStore::SetString(const std::string& key, const std::string& value) { m_impl->Set(key, value); }

void PreferencesStore::DeleteKey(const std::string& key) {
  m_impl->values.erase(key);
  // Recorded even for a key not in memory: the file may hold it as a row skipped at open.
  m_impl->pending[key] = std::nullopt;
}

// Earlier pending changes are dropped because the flag makes the flush delete every row first.
// Changes made afterwards still count: set a, DeleteAll, set b leaves only b in the file.
void PreferencesStore::DeleteAll() {
  m_impl->values.clear();
  m_impl->pending.clear();
  m_impl->pendingDeleteAll = true;
}

Status PreferencesStore::Flush() {
  if (m_impl->file) {
    if (m_impl->pending.empty() && !m_impl->pendingDeleteAll) return Status::Ok();
    // Returning here keeps the pending record and the flag, so the next flush retries this batch
    // together with any later changes.
    if (Status status = m_impl->file->Write(m_impl->pendingDeleteAll, m_impl->pending); !status) return status;
    ++m_impl->flushCount;
    BrowserStorage::Persist();
  }
  m_impl->pending.clear();
  m_impl->pendingDeleteAll = false;
  return Status::Ok();
}

int PreferencesStore::FlushCount() const { return m_impl->flushCount; }

Status PreferencesStore::CheckIntegrity() const {
  if (!m_impl->file) return Status::Fail("the preferences store has no file");
  return m_impl->file->CheckIntegrity();
}

}  // namespace Engine
