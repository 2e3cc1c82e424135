#pragma once
// Shared pieces of the preferences store tests: a temporary folder and a plain SQLite connection
// that reads the file behind the store's back.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <variant>

#include "tests/support/temp_dir.h"

namespace PrefsTest {

using TempDir = TestSupport::TempDir;

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// One row of the prefs table as SQLite returns it: the kind text and the value's storage class.
struct Row {
  std::string kind;
  int type = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0;
  std::string text;
};

/// A plain connection to a store file, independent of the store under test.
class RawDb {
public:
  explicit RawDb(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(m_db);
    }
  }
  ~RawDb() { sqlite3_close_v2(m_db); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  /// Runs SQL; returns SQLite's message on failure, empty on success.
  std::string Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string text = message ? message : "error";
    sqlite3_free(message);
    return text;
  }

  /// The first column of the first row as text.
  std::string Scalar(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      result = std::string("error: ") + sqlite3_errmsg(m_db);
    } else if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return result;
  }

  /// Every row of the prefs table by key.
  std::map<std::string, Row> Rows() {
    std::map<std::string, Row> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot read prefs: " << sqlite3_errmsg(m_db);
      return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      Row row;
      row.kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      row.type = sqlite3_column_type(stmt, 2);
      row.integer = sqlite3_column_int64(stmt, 2);
      row.real = sqlite3_column_double(stmt, 2);
      if (row.type == SQLITE_TEXT) {
        row.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), sqlite3_column_bytes(stmt, 2));
      }
      rows[std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0))] =
          row;
    }
    sqlite3_finalize(stmt);
    return rows;
  }

  sqlite3* Handle() { return m_db; }

private:
  sqlite3* m_db = nullptr;
};

}  // namespace PrefsTest
