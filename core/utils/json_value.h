#pragma once
/// The value type of the save data and of its JSON reader and writer.
///
///   JsonTable table;
///   table.Set("progress_manager_level", 3);
///   const JsonValue* found = table.Find("progress_manager_level");       // null: no such key
///   const int32_t* level = found != nullptr ? found->GetIf<int32_t>() : nullptr;  // null: another type
///
/// A value is none, a boolean, a 32- or 64-bit integer, a float, a double, a UTF-8 string, a table
/// (string keys, kept in insertion order) or a list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace PlumekCore::Utils {

class JsonValue;
struct JsonTableEntry;
using JsonList = std::vector<JsonValue>;

/// String-keyed table that enumerates its entries in insertion order. Replacing a value keeps the
/// entry's place; erasing closes the gap. Lookups are linear up to LINEAR_LIMIT entries and hashed
/// above, so that reading a table of n keys stays linear in n (a corrupt or crafted record of many
/// keys would otherwise take minutes to read).
class JsonTable {
public:
  JsonTable() = default;
  JsonTable(const JsonTable& other);
  JsonTable& operator=(const JsonTable& other);
  JsonTable(JsonTable&&) noexcept;
  JsonTable& operator=(JsonTable&&) noexcept;
  ~JsonTable();

  std::size_t Size() const;
  bool Empty() const;
  /// The value under `key`, or nullptr.
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  /// Adds the entry at the end, or replaces the value of an existing one in place.
  void Set(std::string key, JsonValue value);
  /// Removes the entry; false when there was none.
  bool Erase(std::string_view key);
  void Clear();
  void Reserve(std::size_t count);

  const JsonTableEntry* begin() const;
  const JsonTableEntry* end() const;

  /// Same entries with equal values in the same order.
  friend bool operator==(const JsonTable& a, const JsonTable& b);

  static constexpr std::size_t LINEAR_LIMIT = 16;  ///< Largest table searched without the index.

private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // Owns copies of the keys, so that moving the entries never invalidates it.
  using Index = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;

  std::ptrdiff_t IndexOf(std::string_view key) const;
  void RebuildIndex();

  std::vector<JsonTableEntry> m_entries;
  std::unique_ptr<Index> m_index;  // position of every key; present exactly above LINEAR_LIMIT entries
};

/// Kinds of value, in the order of the variant's alternatives.
enum class JsonType : std::uint8_t { NONE, BOOL, INT32, INT64, FLOAT, DOUBLE, STRING, TABLE, LIST };

class JsonValue {
public:
  using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                               std::string, JsonTable, JsonList>;

  JsonValue() = default;                 ///< None.
  JsonValue(std::nullptr_t) {}           ///< None.
  template <class B>
    requires std::is_same_v<B, bool>
  JsonValue(B value) : m_value(value) {}  // a template, so that pointers never turn into booleans
  JsonValue(std::int32_t value) : m_value(value) {}
  JsonValue(std::int64_t value) : m_value(value) {}
  JsonValue(float value) : m_value(value) {}
  JsonValue(double value) : m_value(value) {}
  JsonValue(std::string value) : m_value(std::move(value)) {}
  JsonValue(std::string_view value) : m_value(std::string(value)) {}
  JsonValue(const char* value) : m_value(std::string(value)) {}
  JsonValue(JsonTable value) : m_value(std::move(value)) {}
  JsonValue(JsonList value) : m_value(std::move(value)) {}

  JsonType Type() const { return static_cast<JsonType>(m_value.index()); }
  bool IsNone() const { return m_value.index() == 0; }
  /// True for the integer and floating kinds.
  bool IsNumber() const;

  /// Pointer to the held value when it is exactly of type T, else nullptr.
  template <class T>
  const T* GetIf() const { return std::get_if<T>(&m_value); }
  template <class T>
  T* GetIf() { return std::get_if<T>(&m_value); }

  /// Any number converted to a double; false when the value is not a number.
  bool ToDouble(double& out) const;

  const Storage& Raw() const { return m_value; }
  friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.m_value == b.m_value; }

private:
  Storage m_value;
};

struct JsonTableEntry {
  std::string key;
  JsonValue value;
  friend bool operator==(const JsonTableEntry&, const JsonTableEntry&) = default;
};

// Defined here, where the entry type is complete.
inline JsonTable::JsonTable(JsonTable&&) noexcept = default;
inline JsonTable& JsonTable::operator=(JsonTable&&) noexcept = default;
inline std::size_t JsonTable::Size() const { return m_entries.size(); }
inline bool JsonTable::Empty() const { return m_entries.empty(); }
inline const JsonTableEntry* JsonTable::begin() const { return m_entries.data(); }
inline const JsonTableEntry* JsonTable::end() const { return m_entries.data() + m_entries.size(); }

}  // namespace PlumekCore::Utils
