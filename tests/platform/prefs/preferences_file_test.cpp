// Opening files that are not a healthy store: they are moved aside untouched and a fresh store
// starts; bad rows are skipped one by one.

#include "platform/prefs/preferences_store.h"

#include "platform/scene/log.h"
#include "tests/platform/prefs/prefs_test_support.h"

#include <functional>
#include <regex>
#include <vector>

using Engine::PreferencesStore;
using PrefsTest::RawDb;
using PrefsTest::ReadBytes;
using PrefsTest::TempDir;
using PrefsTest::WriteBytes;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A healthy store of several pages, closed so that every page is in the main file.
void MakeLargeStore(const std::filesystem::path& file) {
  PreferencesStore store;
  ASSERT_TRUE(store.Open(file));
  for (int i = 0; i < 300; ++i) store.SetString("key " + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(store.Flush());
}

size_t PageSize(const std::string& bytes) {
  const size_t size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  return size == 1 ? 65536 : size;
}

struct BrokenCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  bool withWal = false;  // leaves a "-wal" companion that must move along
};

std::vector<BrokenCase> BrokenCases() {
  return {
      {"garbage bytes with a journal beside them",
       [](const std::filesystem::path& file) {
         std::string bytes;
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
         WriteBytes(file, bytes);
         WriteBytes(std::filesystem::path(file.string() + "-wal"), "not a journal either");
       },
       true},
      {"text file",
       [](const std::filesystem::path& file) {
         WriteBytes(file, "{\"version\": 1}\n");
       }},
      {"prefs table of another schema",
       [](const std::filesystem::path& file) {
         RawDb raw(file);
         ASSERT_EQ(raw.Exec("CREATE TABLE prefs(name TEXT, value INTEGER); INSERT INTO prefs VALUES('a', 1);"), "");
       }},
      {"prefs table without NOT NULL",
       [](const std::filesystem::path& file) {
         RawDb raw(file);
         ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)"), "");
       }},
      {"database of another program",
       [](const std::filesystem::path& file) {
         RawDb raw(file);
         ASSERT_EQ(raw.Exec("CREATE TABLE scores(player TEXT, points INTEGER)"), "");
       }},
      {"damaged page",
       [](const std::filesystem::path& file) {
         MakeLargeStore(file);
         std::string bytes = ReadBytes(file);
         const size_t pageSize = PageSize(bytes);
         ASSERT_GE(bytes.size(), 4 * pageSize);
         for (size_t i = pageSize; i < 2 * pageSize; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0x0f));
         WriteBytes(file, bytes);
       }},
      {"truncated file",
       [](const std::filesystem::path& file) {
         MakeLargeStore(file);
         std::string bytes = ReadBytes(file);
         const size_t pageSize = PageSize(bytes);
         ASSERT_GE(bytes.size(), 4 * pageSize);
         bytes.resize(bytes.size() / pageSize / 2 * pageSize);
         WriteBytes(file, bytes);
       }},
  };
}

}  // namespace

TEST(PreferencesStoreBrokenFile, IsMovedAsideUntouchedAndAFreshStoreStarts) {
  for (const BrokenCase& broken : BrokenCases()) {
    SCOPED_TRACE(broken.name);
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    const std::filesystem::path wal = file.string() + "-wal";
    broken.make(file);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-shm"));
    const std::string original = ReadBytes(file);
    const std::string originalWal = broken.withWal ? ReadBytes(wal) : "";

    PreferencesStore store;
    Engine::LogCapture captured;
    const Engine::Status opened = store.Open(file);
    const std::string errors = captured.Text();
    ASSERT_TRUE(opened) << opened.error;

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (std::regex_match(entry.path().filename().string(),
                           std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)"))) {
        aside.push_back(entry.path());
      }
    }
    ASSERT_EQ(aside.size(), 1u) << errors;
    EXPECT_EQ(ReadBytes(aside[0]), original);
    if (broken.withWal) {
      EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), originalWal);
    }

    const auto lines = Lines(errors);
    ASSERT_EQ(lines.size(), 1u) << errors;
    EXPECT_NE(lines[0].find(file.string() + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("key 0"));
    EXPECT_TRUE(store.CheckIntegrity());
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Flush());
    PreferencesStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
  }
}

TEST(PreferencesStoreBrokenFile, SecondBreakInTheSameSecondKeepsTheFirstCopy) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  for (int i = 0; i < 2; ++i) {
    WriteBytes(file, "broken " + std::to_string(i));
    PreferencesStore store;
    Engine::LogCapture captured;
    ASSERT_TRUE(store.Open(file));
  }
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      copies.push_back(ReadBytes(entry.path()));
    }
  }
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::string>{"broken 0", "broken 1"}));
}

TEST(PreferencesStoreBrokenFile, HealthyFileIsNotMoved) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  MakeLargeStore(file);
  PreferencesStore store;
  Engine::LogCapture captured;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(captured.Text(), "");
  EXPECT_EQ(store.GetString("key 299"), std::string(200, 'a' + 299 % 26));
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
}

TEST(PreferencesStoreBadRows, AreSkippedWithOneLineEachAndKeptInTheFile) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    RawDb raw(file);
    ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
                       " kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL);"
                       "INSERT INTO prefs VALUES('good int', 'int', 7), ('good float', 'float', -2.5),"
                       " ('whole float', 'float', 3), ('good string', 'string', 'text'),"
                       " ('int as text', 'int', 'seven'), ('int too large', 'int', 4294967296),"
                       " ('int as real', 'int', 1.5), ('float as text', 'float', 'x'),"
                       " ('float too large', 'float', 1e300), ('string as number', 'string', 5),"
                       " ('string as blob', 'string', x'00ff');"
                       "PRAGMA ignore_check_constraints = ON;"
                       "INSERT INTO prefs VALUES('bool', 'bool', 1);"
                       "INSERT INTO prefs VALUES(x'6b', 'int', 1);"),
              "");
  }
  const std::vector<std::string> badKeys = {"int as text",   "int too large",    "int as real",    "float as text",
                                            "float too large", "string as number", "string as blob", "bool"};
  PreferencesStore store;
  Engine::LogCapture captured;
  ASSERT_TRUE(store.Open(file));
  const auto lines = Lines(captured.Text());
  ASSERT_EQ(lines.size(), badKeys.size() + 1) << testing::PrintToString(lines);  // and the blob key
  for (const std::string& key : badKeys) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store.HasKey(key));
    const auto count = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find("\"" + key + "\"") != std::string::npos && line.find(file.string()) != std::string::npos;
    });
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(store.GetInt("good int"), 7);
  EXPECT_EQ(store.GetFloat("good float"), -2.5f);
  EXPECT_EQ(store.GetFloat("whole float"), 3.0f);
  EXPECT_EQ(store.GetString("good string"), "text");
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }

  // Skipped rows stay in the file until the program replaces or deletes them.
  store.SetInt("good int", 8);
  ASSERT_TRUE(store.Flush());
  {
    RawDb raw(file);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "13");
  }
  store.DeleteKey("int as text");
  ASSERT_TRUE(store.Flush());
  {
    RawDb raw(file);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs WHERE key = 'int as text'"), "0");
  }
  store.DeleteAll();
  ASSERT_TRUE(store.Flush());
  RawDb raw(file);
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "0");
}
