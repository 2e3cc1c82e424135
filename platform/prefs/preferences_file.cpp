#include "platform/prefs/preferences_file.h"
#include "platform/prefs/preferences_snapshot.h"

#include "platform/scene/log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Engine {

void ReportPreferencesError(const std::string& line) { Log::Error(line); }
void ReportPreferencesNote(const std::string& line) { Log::Warning(line); }

namespace {

// Tools and tests read the file, so its one table is fixed.
constexpr const char* SCHEMA =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK(kind IN ('int','float','string')),"
    " value NOT NULL)";
// One process uses the file; a short wait only rides over a tool that reads it meanwhile.
constexpr int BUSY_TIMEOUT_MS = 200;
constexpr const char* KIND_INT = "int";
constexpr const char* KIND_FLOAT = "float";
constexpr const char* KIND_STRING = "string";
// Files that belong to the store file and must move with it: a journal left over from a broken
// file would otherwise be replayed into the fresh one.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};
// The journal is merged back after every flush and cut to this size when it is reset, so a save
// needs free disk for about what it changes, not for the journal's default 4 MB of history.
constexpr const char* JOURNAL_LIMIT = "PRAGMA journal_size_limit=65536";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

enum class Verdict { USABLE, BROKEN, FAILED };

struct Attempt {
  Verdict verdict = Verdict::FAILED;
  std::string message;
  DbPtr db;
  std::vector<std::string> skippedRows;
  bool wasEmpty = false;  // an existing file of zero bytes: nothing was stored in it
};

// Only a damaged or foreign file is moved aside; a lock, a full disk or a permission problem is
// reported and leaves the file alone.
Verdict VerdictOf(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::BROKEN : Verdict::FAILED;
}

Attempt Fail(Verdict verdict, std::string message) {
  Attempt attempt;
  attempt.verdict = verdict;
  attempt.message = std::move(message);
  return attempt;
}

// Keys reach error lines, which must stay one line each.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// SQLite's message, with the system's reason when a call of the operating system failed (it says
// only "unable to open database file" for a permission problem or a lack of file descriptors).
std::string SqliteMessage(sqlite3* db, int rc) {
  std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (systemError != 0) message += " (" + std::system_category().message(systemError) + ")";
  return message;
}

// Runs a statement and returns its first row's first column as text (empty without rows).
int FirstRow(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt.get());
  text.clear();
  if (rc == SQLITE_ROW) {
    if (const unsigned char* value = sqlite3_column_text(stmt.get(), 0)) text = reinterpret_cast<const char*>(value);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every finding of "PRAGMA integrity_check", one a line (SQLite packs several into one row).
int IntegrityFindings(sqlite3* db, std::vector<std::string>& findings) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    std::string row = text ? text : "";
    size_t start = 0;
    while (start <= row.size()) {
      const size_t end = std::min(row.find('\n', start), row.size());
      std::string line = row.substr(start, end - start);
      if (!line.empty() && line != "ok" && line.rfind("*** ", 0) != 0) findings.push_back(std::move(line));
      start = end + 1;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A row breaking a constraint of the table ("CHECK constraint failed in prefs", "NULL value in
// prefs.value") is the reader's business: it skips that row alone and keeps the file.
bool IsRowFinding(const std::string& finding) {
  if (finding == "CHECK constraint failed in prefs") return true;
  const size_t at = finding.find(" value in prefs.");  // "NULL value in ...", "TEXT value in ..."
  return at != std::string::npos && finding.find(' ') == at;
}

std::string Summary(const std::vector<std::string>& findings) {
  constexpr size_t SHOWN = 3;
  std::string text;
  for (size_t i = 0; i < findings.size() && i < SHOWN; ++i) text += (i ? "; " : "") + findings[i];
  if (findings.size() > SHOWN) text += "; and " + std::to_string(findings.size() - SHOWN) + " more";
  return text;
}

// Checks the prefs table's columns; fills `problem` when they differ from the fixed schema.
int CheckColumns(sqlite3* db, bool& present, std::string& problem) {
  struct Column {
    const char* name;
    const char* type;
    int notNull;
    int primaryKey;
  };
  static constexpr Column EXPECTED[] = {{"key", "TEXT", 1, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 1, 0}};

  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')"
                              " WHERE EXISTS(SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs')"
                              " ORDER BY cid",
                              -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  std::string found;
  bool matches = true;
  size_t count = 0;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
    const std::string nameText = name ? name : "";
    const std::string typeText = type ? type : "";
    const int notNull = sqlite3_column_int(stmt.get(), 2);
    const int primaryKey = sqlite3_column_int(stmt.get(), 3);
    if (!found.empty()) found += ", ";
    found += nameText + (typeText.empty() ? "" : " " + typeText) + (primaryKey ? " PRIMARY KEY" : "") +
             (notNull ? " NOT NULL" : "");
    if (count >= std::size(EXPECTED) || nameText != EXPECTED[count].name ||
        sqlite3_stricmp(typeText.c_str(), EXPECTED[count].type) != 0 || notNull != EXPECTED[count].notNull ||
        (primaryKey != 0) != (EXPECTED[count].primaryKey != 0)) {
      matches = false;
    }
    ++count;
  }
  if (rc != SQLITE_DONE) return rc;
  present = count > 0;
  if (present && (!matches || count != std::size(EXPECTED))) {
    problem = "table prefs has the columns (" + found +
              ") instead of (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)";
  }
  return SQLITE_OK;
}

// Reads one row into `values`, or explains in `skipped` why it cannot be used.
void ReadRow(sqlite3_stmt* stmt, PreferencesFile::Values& values, std::string& skipped) {
  if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
    skipped = "a row whose key is not text";
    return;
  }
  const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
  const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
  const std::string kind = kindText ? kindText : "";
  const int type = sqlite3_column_type(stmt, 2);
  if (kind == KIND_INT) {
    const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
    if (type == SQLITE_INTEGER && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      values[key] = static_cast<int32_t>(value);
      return;
    }
    skipped = "key " + Quote(key) + ": kind 'int' needs a 32-bit integer value";
  } else if (kind == KIND_FLOAT) {
    const double value = sqlite3_column_double(stmt, 2);
    // A tool may write a whole number without a point; SQLite then keeps it as an integer.
    if ((type == SQLITE_FLOAT || type == SQLITE_INTEGER) &&
        !(std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())) {
      values[key] = static_cast<float>(value);
      return;
    }
    skipped = "key " + Quote(key) + ": kind 'float' needs a number in the range of a float";
  } else if (kind == KIND_STRING) {
    if (type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      values[key] = std::string(text, sqlite3_column_bytes(stmt, 2));
      return;
    }
    skipped = "key " + Quote(key) + ": kind 'string' needs a text value";
  } else {
    skipped = "key " + Quote(key) + ": unknown kind " + Quote(kind);
  }
}

int ReadRows(sqlite3* db, PreferencesFile::Values& values, std::vector<std::string>& skippedRows) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::string skipped;
    ReadRow(stmt.get(), values, skipped);
    if (!skipped.empty()) skippedRows.push_back(std::move(skipped));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens the file and checks it without writing to it, so that a broken file can be moved aside
// exactly as it was found.
Attempt TryOpen(const fs::path& file, PreferencesFile::Values& values) {
  values.clear();
  std::error_code sizeError;
  const bool wasEmpty = Exists(file) && fs::is_regular_file(file, sizeError) && fs::file_size(file, sizeError) == 0 &&
                        !sizeError;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  // A file that cannot be opened says nothing about its content (permissions, file descriptors):
  // it is reported and left alone.
  if (rc != SQLITE_OK) return Fail(Verdict::FAILED, SqliteMessage(raw, rc));
  sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
  // Closing the checking connection must not checkpoint a journal into a file about to be moved.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  auto sqliteFail = [&](int code) { return Fail(VerdictOf(code), SqliteMessage(db.get(), code)); };
  // SQLite falls back to reading a file it may not write; every save would then fail.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    return Fail(Verdict::FAILED, "the file cannot be written (read-only file, folder or file system)");
  }

  std::vector<std::string> findings;
  if ((rc = IntegrityFindings(db.get(), findings)) != SQLITE_OK) return sqliteFail(rc);
  findings.erase(std::remove_if(findings.begin(), findings.end(), IsRowFinding), findings.end());
  if (!findings.empty()) return Fail(Verdict::BROKEN, "integrity check: " + Summary(findings));

  std::string tables;
  if ((rc = FirstRow(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'", tables)) != SQLITE_OK) {
    return sqliteFail(rc);
  }
  bool present = false;
  std::string problem;
  if ((rc = CheckColumns(db.get(), present, problem)) != SQLITE_OK) return sqliteFail(rc);
  if (!problem.empty()) return Fail(Verdict::BROKEN, problem);
  if (!present && tables != "0") return Fail(Verdict::BROKEN, "it holds other tables and no table prefs");

  Attempt attempt;
  if (present && (rc = ReadRows(db.get(), values, attempt.skippedRows)) != SQLITE_OK) return sqliteFail(rc);

  std::string mode;
  if ((rc = FirstRow(db.get(), "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return sqliteFail(rc);
  if (sqlite3_stricmp(mode.c_str(), "wal") != 0) {
    return Fail(Verdict::FAILED, "cannot use the WAL journal (the journal mode stays " + Quote(mode) + ")");
  }
  if ((rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return sqliteFail(rc);
  }
  if ((rc = sqlite3_exec(db.get(), JOURNAL_LIMIT, nullptr, nullptr, nullptr)) != SQLITE_OK) return sqliteFail(rc);
  if (!present && (rc = sqlite3_exec(db.get(), SCHEMA, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return sqliteFail(rc);
  }
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.verdict = Verdict::USABLE;
  attempt.db = std::move(db);
  attempt.wasEmpty = wasEmpty;
  return attempt;
}

// Renames the file and its companions to "<file>.corrupt-<stamp>"; never overwrites anything.
Status MoveAside(const fs::path& file, fs::path& target) {
  const std::string base = ".corrupt-" + UtcStamp();
  target = WithSuffix(file, base);
  for (int n = 2;; ++n) {
    bool taken = Exists(target);
    for (const char* suffix : COMPANION_SUFFIXES) taken = taken || Exists(WithSuffix(target, suffix));
    if (!taken) break;
    target = WithSuffix(file, base + "." + std::to_string(n));
  }
  std::error_code ec;
  // The file itself may be missing while a journal of an old one is what broke the open.
  if (Exists(file)) fs::rename(file, target, ec);
  if (ec) return Status::Fail("cannot move it aside to " + target.string() + ": " + ec.message());
  for (const char* suffix : COMPANION_SUFFIXES) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!Exists(companion)) continue;
    fs::rename(companion, WithSuffix(target, suffix), ec);
    if (ec) {
      return Status::Fail("moved it aside to " + target.string() + " but not " + companion.string() + ": " +
                          ec.message());
    }
  }
  return Status::Ok();
}

}  // namespace

PreferencesFile::PreferencesFile(fs::path file, sqlite3* db) : m_file(std::move(file)), m_db(db) {}

PreferencesFile::~PreferencesFile() {
  for (sqlite3_stmt* stmt : {m_begin, m_commit, m_rollback, m_update, m_insert, m_delete, m_deleteAll}) {
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(m_db);
}

std::unique_ptr<PreferencesFile> PreferencesFile::Open(const fs::path& file, Values& values, Status& status) {
  Attempt attempt = TryOpen(file, values);
  if (attempt.verdict == Verdict::BROKEN) {
    attempt.db.reset();  // before the rename, so nothing of it is written any more
    fs::path target;
    if (Status moved = MoveAside(file, target); !moved) {
      values.clear();
      status = Status::Fail("preferences store " + file.string() + " is broken (" + attempt.message + ") and " +
                            moved.Error());
      return nullptr;
    }
    ReportPreferencesError("preferences store " + file.string() + " is broken (" + attempt.message +
                           "); moved it aside to " + target.string() + " and started a fresh store");
    attempt = TryOpen(file, values);
  }
  if (attempt.verdict != Verdict::USABLE) {
    values.clear();
    status = Status::Fail("cannot open the preferences store " + file.string() + ": " + attempt.message);
    return nullptr;
  }
  for (const std::string& skipped : attempt.skippedRows) {
    ReportPreferencesError("preferences store " + file.string() + ": skipped " + skipped);
  }
  if (attempt.wasEmpty) {
    ReportPreferencesNote("preferences store " + file.string() + " was an empty file (0 bytes); started a fresh store in it");
  }
  std::unique_ptr<PreferencesFile> result(new PreferencesFile(file, attempt.db.release()));
  status = result->Prepare();
  if (!status) {
    values.clear();
    return nullptr;
  }
  return result;
}

Status PreferencesFile::Prepare() {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&m_begin, "BEGIN IMMEDIATE"},
      {&m_commit, "COMMIT"},
      {&m_rollback, "ROLLBACK"},
      // Not one upsert: "INSERT ... ON CONFLICT DO UPDATE" and "INSERT OR REPLACE" delete and
      // reinsert the row, rebalancing its page with two large scratch allocations per row, which
      // made a flush three times slower than an update in place.
      {&m_update, "UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1"},
      {&m_insert, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
      {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
      {&m_deleteAll, "DELETE FROM prefs"},
  };
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      return Status::Fail("cannot prepare the preferences store " + m_file.string() + ": " + sqlite3_errmsg(m_db));
    }
  }
  return Status::Ok();
}

Status PreferencesFile::Write(bool deleteAll, const Changes& changes) {
  std::string error;
  auto run = [this, &error](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    const bool done = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!done && error.empty()) error = sqlite3_errmsg(m_db);  // before reset() can touch it
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return done;
  };
  auto fail = [this, &run, &error]() {
    Status status = Status::Fail("cannot flush the preferences store " + m_file.string() + ": " + error);
    if (!sqlite3_get_autocommit(m_db)) run(m_rollback);
    return status;
  };

  if (!run(m_begin)) return fail();
  if (deleteAll && !run(m_deleteAll)) return fail();
  for (const auto& [key, value] : changes) {
    if (!value) {
      sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (!run(m_delete)) return fail();
      continue;
    }
    // An update rewrites the row in place; only a new key needs the insert.
    Bind(m_update, key, *value);
    if (!run(m_update)) return fail();
    if (sqlite3_changes(m_db) == 0) {
      Bind(m_insert, key, *value);
      if (!run(m_insert)) return fail();
    }
  }
  if (!run(m_commit)) return fail();
  // Merging the journal back now keeps it from growing over many saves; when this fails (a full
  // disk) the commit still stands and the next flush tries again.
  sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return Status::Ok();
}

void PreferencesFile::Bind(sqlite3_stmt* stmt, const std::string& key, const PreferencesStore::Value& value) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_text(stmt, 2, KIND_INT, -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_text(stmt, 2, KIND_FLOAT, -1, SQLITE_STATIC);
    sqlite3_bind_double(stmt, 3, *f);
  } else {
    const auto& text = std::get<std::string>(value);
    sqlite3_bind_text(stmt, 2, KIND_STRING, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

Status PreferencesFile::CheckIntegrity() const {
  std::vector<std::string> findings;
  if (IntegrityFindings(m_db, findings) != SQLITE_OK) {
    return Status::Fail("integrity check of " + m_file.string() + ": " + sqlite3_errmsg(m_db));
  }
  if (!findings.empty()) return Status::Fail("integrity check of " + m_file.string() + ": " + Summary(findings));
  return Status::Ok();
}

}  // namespace Engine

// --- a read-only snapshot (platform/prefs/preferences_snapshot.h) ------------------------------

namespace Engine {

namespace {

// Copies the bytes only: the copy must be writable for SQLite to replay the journal into it, so
// the original's permission bits are not copied with them.
Status CopyBytes(const fs::path& from, const fs::path& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return Status::Fail("cannot read " + from.string() + ": " + std::system_category().message(errno));
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (out == nullptr) {
    std::fclose(in);
    return Status::Fail("cannot write " + to.string() + ": " + std::system_category().message(errno));
  }
  char buffer[1 << 16];
  bool failed = false;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) failed = failed || std::fwrite(buffer, 1, n, out) != n;
  failed = failed || std::ferror(in) != 0;
  std::fclose(in);
  failed = std::fclose(out) != 0 || failed;
  if (failed) return Status::Fail("cannot copy " + from.string() + " to " + to.string());
  return Status::Ok();
}

struct TempFolder {
  fs::path path;
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

Result<PreferencesSnapshot> ReadPreferencesSnapshot(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    if (ec) return Fail("cannot read " + file.string() + ": " + ec.message());
    return Fail("no preferences store " + file.string());
  }
  // Opening the file in place would not do: even a read-only connection makes the journal's
  // companion files when they are missing, and holds the file's read lock while it reads.
  TempFolder temp;
  std::string pattern = (fs::temp_directory_path(ec) / "conveyor-store-XXXXXX").string();
  if (ec || ::mkdtemp(pattern.data()) == nullptr) return Fail("cannot make a temporary folder for a copy of " + file.string());
  temp.path = pattern;
  const fs::path copy = temp.path / "prefs.sqlite3";
  if (Status copied = CopyBytes(file, copy); !copied) return copied.AsFailure();
  const fs::path journal = WithSuffix(file, "-wal");
  if (Exists(journal))
    if (Status copied = CopyBytes(journal, WithSuffix(copy, "-wal")); !copied) return copied.AsFailure();

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  DbPtr db(raw);
  auto failure = [&](int code) { return Fail(file.string() + " is not a readable store: " + SqliteMessage(db.get(), code)); };
  if (rc != SQLITE_OK) return failure(rc);
  bool present = false;
  std::string problem;
  if ((rc = CheckColumns(db.get(), present, problem)) != SQLITE_OK) return failure(rc);
  if (!problem.empty()) return Fail(file.string() + " is not a store of this game: " + problem);
  PreferencesSnapshot snapshot;
  if (present && (rc = ReadRows(db.get(), snapshot.values, snapshot.skippedRows)) != SQLITE_OK) return failure(rc);
  return snapshot;
}

}  // namespace Engine
