/*
 * Exercises PreferencesStore from its in-memory values down to the SQLite file. Setters and
 * deletes change what the getters see at once, while Flush carries the pending changes to the file
 * as one batch. Tests that need a file make their own temporary folder. What reached the file is
 * checked by opening a second store on the same path, through RawDb, which reads the table without
 * the store, or both. RoundTripCases, Set, SameValue and KindOf serve the round-trip test.
 */
#include "platform/prefs/preferences_store.h"

#include "platform/scene/log.h"
#include "tests/platform/prefs/prefs_test_support.h"

#include <cmath>
#include <cstring>
#include <limits>

using Engine::PreferencesStore;
using PrefsTest::RawDb;
using PrefsTest::TempDir;

namespace {

struct Case {
  // Shown through SCOPED_TRACE when a check fails, to tell which case it was.
  const char* name;
  // Must differ between cases: a repeated key would overwrite the earlier value and leave fewer
  // rows than cases.
  std::string key;
  PreferencesStore::Value value;
};

std::vector<Case> RoundTripCases() {
  using F = std::numeric_limits<float>;
  // The explicit length 3 keeps "a", the NUL and "b"; without it the string would end after "a".
  // The literal is split after \x9F so that the letter e is not read as one more hex digit. The
  // string "42" must come back as a string, not as a number.
  return {
      {"int zero", "i zero", int32_t{0}},
      {"int negative", "i negative", int32_t{-1}},
      {"int min", "i min", std::numeric_limits<int32_t>::min()},
      {"int max", "i max", std::numeric_limits<int32_t>::max()},
      {"float half", "f half", 0.5f},
      {"float negative", "f negative", -1.25f},
      {"float not exact in binary", "f tenth", 0.1f},
      {"float lowest", "f lowest", F::lowest()},
      {"float max", "f max", F::max()},
      {"float smallest normal", "f min", F::min()},
      {"float denormal", "f denormal", F::denorm_min()},
      {"float negative zero", "f negative zero", -0.0f},
      {"float infinity", "f infinity", F::infinity()},
      {"float negative infinity", "f negative infinity", -F::infinity()},
      {"string empty", "s empty", std::string()},
      {"string plain", "s plain", std::string("simple_bank_money")},
      {"string unicode", "s unicode", std::string("Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x80")},
      {"string with NUL", "s nul", std::string("a\0b", 3)},
      {"string with line breaks", "s lines", std::string("one\ntwo\r\n")},
      {"string looking like a number", "s number", std::string("42")},
      {"string of 2 KB", "s long", std::string(2048, 'x')},
      {"empty key", "", int32_t{5}},
      {"unicode key", "Resource_\xC3\xA9t\xC3\xA9", std::string("-9223372036854775808")},
  };
}

// Values compare bit for bit, so -0.0 and 0.0 differ and a float must not pass through rounding.
bool SameValue(const PreferencesStore::Value& a, const PreferencesStore::Value& b) {
  // Equal indexes also make std::get<float>(b) below valid; it would throw on another kind.
  if (a.index() != b.index()) return false;
  if (const auto* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  // String comparison covers the full length, so bytes after an embedded NUL count too.
  return a == b;
}

std::string KindOf(const PreferencesStore::Value& value) {
  // The order must follow the variant's alternatives, because the index picks the text: a string
  // value has index 2 and gives "string".
  static const char* const KINDS[] = {"int", "float", "string"};
  return KINDS[value.index()];
}

void Set(PreferencesStore& store, const std::string& key, const PreferencesStore::Value& value) {
  // The held type picks the setter at compile time. Whatever is neither int32_t nor float goes to
  // SetString, so an alternative added to Value needs a branch of its own here.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) store.SetInt(key, v);
        else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
        else store.SetString(key, v);
      },
      value);
}

}  // namespace

TEST(PreferencesStore, EveryKindSurvivesFlushAndReopen) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  const auto cases = RoundTripCases();
  {
    // The inner scope destroys this store before the second one opens, so the values read back can
    // come only from the file.
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    for (const Case& c : cases) Set(store, c.key, c.value);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 1);
  }
  PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  RawDb raw(file);
  auto rows = raw.Rows();
  // Counted before the loop, because rows[c.key] below inserts an empty row when a key is missing.
  EXPECT_EQ(rows.size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto value = reopened.Get(c.key);
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(SameValue(*value, c.value));
    EXPECT_EQ(rows[c.key].kind, KindOf(c.value));
  }
  EXPECT_EQ(reopened.GetInt("i min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reopened.GetFloat("f negative"), -1.25f);
  EXPECT_EQ(reopened.GetString("s nul"), std::string("a\0b", 3));
  EXPECT_TRUE(reopened.CheckIntegrity());
}

TEST(PreferencesStore, FileHasTheFixedTableAndTheWalJournal) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.File(), file);
  }
  RawDb raw(file);
  // SQLite keeps the text of the CREATE statement, so this compares the column definitions
  // character by character, spacing included.
  EXPECT_EQ(raw.Scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
            "('int','float','string')), value NOT NULL)");
  // WAL mode is recorded in the database file, so a new connection still reports it after the
  // store has closed.
  EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
}

TEST(PreferencesStore, ReadOfAnotherKindGivesTheDefault) {
  PreferencesStore store;
  store.SetInt("k", 7);
  EXPECT_EQ(store.GetInt("k", -1), 7);
  // The stored 7 is not converted to 7.0f; a kind mismatch acts like an absent key for the typed
  // getters, while HasKey still finds it.
  EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("k", "none"), "none");
  EXPECT_TRUE(store.HasKey("k"));

  store.SetFloat("k", 1.5f);  // a set of another kind replaces the value and its kind
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetFloat("k"), 1.5f);

  store.SetString("k", "7");
  // The text "7" is not parsed into a number either.
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("k"), "7");
  ASSERT_TRUE(store.Get("k").has_value());
  EXPECT_EQ(store.Get("k")->index(), 2u);

  EXPECT_FALSE(store.HasKey("absent"));
  EXPECT_FALSE(store.Get("absent").has_value());
  EXPECT_EQ(store.GetInt("absent", 3), 3);
  EXPECT_EQ(store.GetString("absent", "d"), "d");
}

TEST(PreferencesStore, KindChangeReachesTheFileAsOneRow) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("k", 7);
    // This flush puts an int row in the file first, so the next one has to replace an existing row
    // rather than insert a new one.
    ASSERT_TRUE(store.Flush());
    store.SetString("k", "seven");
    ASSERT_TRUE(store.Flush());
  }
  RawDb raw(file);
  const auto rows = raw.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at("k").kind, "string");
  EXPECT_EQ(rows.at("k").text, "seven");
  PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("k", -1), -1);
  EXPECT_EQ(reopened.GetString("k"), "seven");
}

TEST(PreferencesStore, DeleteKeyAndDeleteAllReachTheFile) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  PreferencesStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "three");
  store.SetInt("d", 4);
  ASSERT_TRUE(store.Flush());

  store.DeleteKey("a");
  store.DeleteKey("d");
  store.SetInt("d", 40);  // deleted and set again before the flush: the set wins
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("a"));
  ASSERT_TRUE(store.Flush());
  {
    RawDb raw(file);
    const auto rows = raw.Rows();
    // b, c and d remain: a was deleted, and deleting a key that never existed neither fails the
    // flush nor adds a row.
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.count("a"), 0u);
    EXPECT_EQ(rows.at("d").integer, 40);
  }

  store.DeleteAll();
  // DeleteAll shows in memory at once, before the flush.
  EXPECT_FALSE(store.HasKey("b"));
  store.SetInt("after", 9);  // set after DeleteAll in the same flush survives it
  ASSERT_TRUE(store.Flush());
  {
    RawDb raw(file);
    const auto rows = raw.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at("after").integer, 9);
  }
  PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_EQ(reopened.GetInt("after"), 9);
}

TEST(PreferencesStore, ChangesReachTheFileOnlyOnFlush) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("kept", 1);
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(store.Flush());  // nothing changed: no write
    EXPECT_EQ(store.FlushCount(), 1);
    // One pending set and one pending delete, so the reopened file shows that both sorts of change
    // are dropped on closing.
    store.SetInt("lost", 2);
    store.DeleteKey("kept");
  }  // closed without a flush
  PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("kept"), 1);
  EXPECT_FALSE(reopened.HasKey("lost"));
}

TEST(PreferencesStore, FailedFlushKeepsTheChangesPending) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  PreferencesStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Flush());

  RawDb other(file);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's flush cannot write until the
  // ROLLBACK below.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");  // another writer holds the file
  store.SetInt("a", 2);
  store.SetString("b", "pending");
  // Clears a and also b, which was set just before and never flushed; only c, set afterwards,
  // should reach the file.
  store.DeleteAll();
  store.SetString("c", "also pending");
  const Engine::Status failed = store.Flush();
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.Error().find("database is locked"), std::string::npos) << failed.Error();
  EXPECT_NE(failed.Error().find(file.string()), std::string::npos) << failed.Error();
  EXPECT_EQ(store.FlushCount(), 1);
  ASSERT_EQ(other.Exec("ROLLBACK"), "");
  EXPECT_EQ(other.Rows().size(), 1u);  // nothing of the failed batch got in

  // No setter runs between the two attempts, so c can come only from the batch that the failed
  // flush kept. The count goes from 1 to 2 because the failed attempt was not counted.
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.FlushCount(), 2);
  const auto rows = other.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at("c").text, "also pending");
}

TEST(PreferencesStore, WorksInMemoryWithoutAFile) {
  PreferencesStore store;
  EXPECT_TRUE(store.File().empty());
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Flush());
  // Without a file, Flush reports success but writes nothing, so the count stays 0.
  EXPECT_EQ(store.FlushCount(), 0);
  EXPECT_EQ(store.GetInt("a"), 1);
  // With no file open there is nothing to check, and the result is false rather than a pass.
  EXPECT_FALSE(store.CheckIntegrity());
}

TEST(PreferencesStore, OpenFailsWhenNoFileCanBeMade) {
  TempDir dir;
  // The parent folder does not exist. Open must neither create it nor remember the path, so File()
  // stays empty after the failure.
  const auto file = dir / "missing folder" / "prefs.sqlite3";
  PreferencesStore store;
  const Engine::Status opened = store.Open(file);
  EXPECT_FALSE(opened);
  EXPECT_NE(opened.Error().find(file.string()), std::string::npos) << opened.Error();
  EXPECT_TRUE(store.File().empty());
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
  store.SetInt("a", 1);  // still usable in memory
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(store.Flush());
}

TEST(PreferencesStore, NanIsRefusedAndTheOldValueStays) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  PreferencesStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetFloat("f", 1.0f);
  // The capture starts after the valid set, so the text it holds comes from the NaN call.
  Engine::LogCapture captured;
  store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  const std::string errors = captured.Text();
  EXPECT_NE(errors.find("NaN"), std::string::npos) << errors;
  EXPECT_EQ(store.GetFloat("f"), 1.0f);
  // SQLite turns a bound NaN into NULL, which the NOT NULL rule on the value column rejects.
  EXPECT_TRUE(store.Flush());  // a NaN in the batch would fail every later flush
}
