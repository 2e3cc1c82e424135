#include "core/utils/json_value.h"

namespace PlumekCore::Utils {

JsonTable::JsonTable(const JsonTable& other) : m_entries(other.m_entries) {
  if (other.m_index) RebuildIndex();
}

JsonTable& JsonTable::operator=(const JsonTable& other) {
  if (this != &other) {
    m_entries = other.m_entries;
    m_index.reset();
    if (m_entries.size() > LINEAR_LIMIT) RebuildIndex();
  }
  return *this;
}

JsonTable::~JsonTable() = default;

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
  const bool moves = m_entries.size() == m_entries.capacity();
  m_entries.push_back({std::move(key), std::move(value)});
  if (m_entries.size() > LINEAR_LIMIT) {
    // The index holds views of the keys; a reallocation moves short keys (small-string storage).
    if (moves || !m_index) {
      RebuildIndex();
    } else {
      m_index->emplace(m_entries.back().key, m_entries.size() - 1);
    }
  }
}

bool JsonTable::Erase(std::string_view key) {
  const std::ptrdiff_t i = IndexOf(key);
  if (i < 0) return false;
  m_entries.erase(m_entries.begin() + i);
  m_index.reset();
  if (m_entries.size() > LINEAR_LIMIT) RebuildIndex();
  return true;
}

void JsonTable::Clear() {
  m_entries.clear();
  m_index.reset();
}

void JsonTable::Reserve(std::size_t count) {
  if (count <= m_entries.capacity()) return;
  m_entries.reserve(count);
  if (m_index) RebuildIndex();
}

void JsonTable::RebuildIndex() {
  if (!m_index) m_index = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
  m_index->clear();
  m_index->reserve(m_entries.size() * 2);
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_index->emplace(m_entries[i].key, i);
}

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
