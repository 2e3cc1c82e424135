/*
 * Keeps a table of values in memory and moves it to and from a single record in the preferences
 * store. Changing a value raises a flag; SaveToDisk then encodes the table as JSON, packs it and
 * lowers the flag. LoadFromDisk reverses those steps and sets the record aside when one of them
 * fails. A store has to be bound before either call, since both skip their disk work without one.
 * The record is also remembered as loaded, so a copy of it can still be made after a save has
 * replaced it.
 */
#include "core/savedata/bucket_base.h"

#include <cmath>

#include "core/diagnostics/diagnostics_logger.h"
#include "core/diagnostics/shared_systems.h"
#include "core/utils/compression.h"
#include "core/utils/json_serializer.h"
#include "core/utils/text.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekCore::SaveData {

using Utils::Compression;
using Utils::JsonList;
using Utils::JsonSerializer;
using Utils::JsonTable;
using Utils::JsonType;
using Utils::JsonValue;
using Utils::Quoted;
using Engine::Result;
using Debugging::DiagnosticsLogger;
using Debugging::SharedSystems;

namespace {

// Walks tables and lists recursively, so one infinite or not-a-number value at any depth makes the
// whole value unwritable. JSON has no form for such numbers.
bool IsWritable(const JsonValue& value) {
  switch (value.Type()) {
    case JsonType::FLOAT: return std::isfinite(*value.GetIf<float>());
    case JsonType::DOUBLE: return std::isfinite(*value.GetIf<double>());
    case JsonType::TABLE:
      for (const auto& entry : *value.GetIf<JsonTable>()) {
        if (!IsWritable(entry.value)) return false;
      }
      return true;
    case JsonType::LIST:
      for (const auto& element : *value.GetIf<JsonList>()) {
        if (!IsWritable(element)) return false;
      }
      return true;
    default: return true;
  }
}

}  // namespace

BucketBase::~BucketBase() = default;

void BucketBase::RegisterKey(KeyBucketMap& keys, const std::string& key) {
  auto [it, added] = keys.emplace(key, this);
  // emplace keeps an existing entry, so the first bucket to register a key goes on serving it. The
  // same bucket may register a key twice without an error.
  if (!added && it->second != this) {
    DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "key " + Quoted(key) + " is registered by bucket " +
                        Quoted(it->second->GetBucketKey()) + " already; bucket " +
                        Quoted(GetBucketKey()) + " does not serve it");
  }
}

bool BucketBase::SetValue(const std::string& key, JsonValue value) {
  // Refusing the value here keeps one bad number from blocking the encoding of the whole table
  // later.
  if (!IsWritable(value)) {
    DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "value for key " + Quoted(key) + " in bucket " +
                        Quoted(GetBucketKey()) + " is not a finite number; not stored");
    return false;
  }
  m_data.Set(key, std::move(value));
  m_needsSaveToDisk = true;
  return true;
}

const JsonValue& BucketBase::GetValue(std::string_view key, const JsonValue& defaultValue,
                                      bool& hasKey) const {
  // hasKey is only raised, so the caller must set it to false beforehand. The result refers either
  // into the table or to the caller's own default, so a temporary passed as the default must not
  // be used after the full expression.
  if (const JsonValue* value = m_data.Find(key)) {
    hasKey = true;
    return *value;
  }
  return defaultValue;
}

void BucketBase::DeleteKey(std::string_view key) {
  if (m_data.Erase(key)) m_needsSaveToDisk = true;
}

void BucketBase::DeleteAll() {
  m_data.Clear();
  // The record is deleted at once, without waiting for SaveToDisk.
  if (m_store) m_store->DeleteKey(GetBucketKey());
}

std::optional<JsonTable> BucketBase::BuildCompressedData() const {
  std::optional<std::string> json = JsonSerializer::JsonEncode(JsonValue(m_data));
  if (!json) return std::nullopt;
  return PackRecord(*json);
}

std::optional<JsonTable> BucketBase::PackRecord(const std::string& json) {
  auto packed = Compression::CompressStringGZip(json);
  if (!packed) return std::nullopt;
  JsonTable record;
  // Loading does not look at the version; the "compressed" member alone decides how the record is
  // read.
  record.Set(std::string(KEY_VERSION), JsonValue(Engine::Application::Version()));
  record.Set(std::string(KEY_COMPRESSED), JsonValue(true));
  record.Set(std::string(KEY_DATA), JsonValue(std::move(packed.Value())));
  return record;
}

void BucketBase::SaveToDisk() {
  if (m_needsSaveToDisk && m_store) {
    std::optional<std::string> json = JsonSerializer::JsonEncode(JsonValue(m_data));
    if (json && json->size() > Compression::MAX_DECOMPRESSED_BYTES) {
      // The reader refuses a table this large, so writing it would lose every key at the next start.
      DiagnosticsLogger::Error(SharedSystems::SAVE_DATA,
                               "bucket " + Quoted(GetBucketKey()) + " holds " + std::to_string(json->size()) +
                                   " bytes of JSON, more than the " +
                                   std::to_string(Compression::MAX_DECOMPRESSED_BYTES) +
                                   " a record may hold; its stored record is left as it was");
      // Lowering the flag keeps the same error from being logged at every save; the next change to
      // the table raises it again.
      m_needsSaveToDisk = false;
      return;
    }
    std::optional<std::string> text;
    if (json)
      if (auto record = PackRecord(*json)) text = JsonSerializer::JsonEncode(JsonValue(*record));
    // If packing fails, the plain JSON is stored instead. The reader then takes the record as the
    // table itself, which holds as long as the table has no key of its own named "compressed".
    if (!text) text = json;
    if (text) {
      m_store->SetString(GetBucketKey(), *text);
    } else {
      // Unreachable through SetValue, which refuses what cannot be written; the old record stays.
      DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "bucket " + Quoted(GetBucketKey()) +
                          " cannot be written; its stored record is left as it was");
    }
  }
  m_needsSaveToDisk = false;
}

Result<JsonTable> BucketBase::BuildDecompressedData(const JsonTable& record) {
  const JsonValue* compressed = record.Find(KEY_COMPRESSED);
  if (!compressed) return Result<JsonTable>::Ok(record);
  const bool* isCompressed = compressed->GetIf<bool>();
  // Only a missing member or false says "the record is the table"; "yes" or 1 says nothing, and
  // reading such a record as a table would drop every saved value without a word.
  if (!isCompressed) return Result<JsonTable>::Fail("\"compressed\" is neither true nor false");
  if (!*isCompressed) return Result<JsonTable>::Ok(record);
  // From here the payload is unwrapped layer by layer: string, unpacked text, JSON, object. Each
  // failure names its layer, and that reason ends up in the error line of KeepCorruptRecord.
  const JsonValue* data = record.Find(KEY_DATA);
  const std::string* packed = data ? data->GetIf<std::string>() : nullptr;
  if (!packed) return Result<JsonTable>::Fail("\"data\" is missing or not a string");
  auto text = Compression::DecompressStringGZip(*packed);
  if (!text) return Result<JsonTable>::Fail("\"data\": " + text.Error());
  auto table = JsonSerializer::Decode(text.Value());
  if (!table) return Result<JsonTable>::Fail("\"data\" is not JSON: " + table.Error());
  if (JsonTable* result = table.Value().GetIf<JsonTable>()) {
    // The decoded value is local, so its table can be moved out instead of copied.
    return Result<JsonTable>::Ok(std::move(*result));
  }
  return Result<JsonTable>::Fail("\"data\" is not a JSON object");
}

Result<JsonTable> BucketBase::ReadRecord(std::string_view text) const {
  auto record = JsonSerializer::Decode(text);
  if (!record) return Result<JsonTable>::Fail("record is not JSON: " + record.Error());
  const JsonTable* table = record.Value().GetIf<JsonTable>();
  if (!table) return Result<JsonTable>::Fail("record is not a JSON object");
  return BuildDecompressedData(*table);
}

void BucketBase::KeepCorruptRecord(const std::string& reason) {
  const std::string key = GetBucketKey();
  const std::string copyKey = KeepLoadedRecord();
  DiagnosticsLogger::Error(SharedSystems::SAVE_DATA, "bucket " + Quoted(key) + " could not be read (" + reason +
                      "); the record is kept as " + Quoted(copyKey) + " and the bucket starts empty");
}

std::string BucketBase::KeepLoadedRecord() {
  if (!m_store || !m_loadedRecord) return {};
  return KeepCorruptCopy(*m_store, GetBucketKey(), *m_loadedRecord);
}

void BucketBase::LoadFromDisk() {
  // Forgets the previous load first; otherwise, when no record is found this time,
  // KeepLoadedRecord would copy a stale one.
  m_loadedRecord.reset();
  if (m_store) {
    m_loadedRecord = m_store->Get(GetBucketKey());
    if (m_loadedRecord) {
      if (const std::string* text = std::get_if<std::string>(&*m_loadedRecord)) {
        // The writer never stores an empty record (a deleted bucket has none), so an empty text
        // is damage from outside, not a fresh start.
        auto table = text->empty() ? Result<JsonTable>::Fail("record is empty") : ReadRecord(*text);
        if (table) {
          m_data = std::move(table.Value());
        } else {
          // Drops values left from before this load, so the bucket really does start empty, as the
          // error line says.
          m_data.Clear();
          KeepCorruptRecord(table.Error());
        }
      } else {
        // A number under the bucket's key cannot be a record, so it is set aside in the same way
        // as unreadable text.
        m_data.Clear();
        KeepCorruptRecord("record is a number, not text");
      }
    }
  }
  // Comes last so that an override sees the table as loaded, or empty after a damaged record.
  ProcessDataFromDisk();
}

}  // namespace PlumekCore::SaveData
