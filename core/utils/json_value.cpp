/*
 * Stores a table as a vector of entries in insertion order, with a hash index from key to position
 * that exists only above LINEAR_LIMIT entries. Lookups go through IndexOf, which uses the index
 * when present and scans otherwise. Set and Erase change the vector and must keep the index in
 * step with it. The number helpers at the end classify and convert a JsonValue by its held type.
 */
#include "core/utils/json_value.h"

namespace PlumekCore::Utils {

// A copy has the same entries and the same index state as its source.
JsonTable::JsonTable(const JsonTable& other)
    : m_entries(other.m_entries), m_index(other.m_index ? std::make_unique<Index>(*other.m_index) : nullptr) {}

// Copies into a temporary and then move-assigns it, so a copy that throws leaves this table
// unchanged.
JsonTable& JsonTable::operator=(const JsonTable& other) {
  if (this != &other) *this = JsonTable(other);
  return *this;
}

JsonTable::~JsonTable() = default;

// Returns -1 for an absent key.
std::ptrdiff_t JsonTable::IndexOf(std::string_view key) const {
  if (m_index) {
    auto it = m_index->find(key);
    return it == m_index->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
  }
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].key == key) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

const JsonValue* JsonTable::Find(std::string_view key) const {
  const std::ptrdiff_t i = IndexOf(key);
  return i < 0 ? nullptr : &m_entries[static_cast<std::size_t>(i)].value;
}

JsonValue* JsonTable::Find(std::string_view key) {
  const std::ptrdiff_t i = IndexOf(key);
  return i < 0 ? nullptr : &m_entries[static_cast<std::size_t>(i)].value;
}

void JsonTable::Set(std::string key, JsonValue value) {
  if (JsonValue* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  // Must run before push_back: the key is moved away there, and the current size is the new
  // entry's position.
  if (m_index) m_index->emplace(key, m_entries.size());
  m_entries.push_back({std::move(key), std::move(value)});
  // The 17th entry builds the index for all entries at once.
  if (!m_index && m_entries.size() > LINEAR_LIMIT) RebuildIndex();
}

bool JsonTable::Erase(std::string_view key) {
  const std::ptrdiff_t i = IndexOf(key);
  if (i < 0) return false;
  m_entries.erase(m_entries.begin() + i);
  // The entries after it moved down one place.
  if (m_entries.size() > LINEAR_LIMIT) {
    // Stored positions after the gap are now one too high, so the index is rebuilt; going from 17
    // entries to 16 drops it instead.
    RebuildIndex();
  } else {
    m_index.reset();
  }
  return true;
}

void JsonTable::Clear() {
  m_entries.clear();
  m_index.reset();
}

void JsonTable::Reserve(std::size_t count) { m_entries.reserve(count); }

void JsonTable::RebuildIndex() {
  m_index = std::make_unique<Index>();
  m_index->reserve(m_entries.size());
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_index->emplace(m_entries[i].key, i);
}

// The index is left out because it follows from the entries.
bool operator==(const JsonTable& a, const JsonTable& b) { return a.m_entries == b.m_entries; }

bool JsonValue::IsNumber() const {
  switch (Type()) {
    case JsonType::INT32:
    case JsonType::INT64:
    case JsonType::FLOAT:
    case JsonType::DOUBLE:
      return true;
    default:
      return false;
  }
}

// A boolean is no number here, and `out` stays untouched on false. Integers beyond 2^53 may be
// rounded: 9007199254740993 becomes 9007199254740992.
bool JsonValue::ToDouble(double& out) const {
  switch (Type()) {
    case JsonType::INT32: out = std::get<std::int32_t>(m_value); return true;
    case JsonType::INT64: out = static_cast<double>(std::get<std::int64_t>(m_value)); return true;
    case JsonType::FLOAT: out = std::get<float>(m_value); return true;
    case JsonType::DOUBLE: out = std::get<double>(m_value); return true;
    default: return false;
  }
}

}  // namespace PlumekCore::Utils
