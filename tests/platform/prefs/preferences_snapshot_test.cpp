/*
 * Checks ReadPreferencesSnapshot on two sides: a store that is open and has a save in its journal,
 * and paths that hold no store. Both tests use Listing to show that a read leaves no trace in the
 * folder. The first compares full listings taken around the read, the second counts the files
 * left.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/prefs/preferences_snapshot.h"
#include "prefs_test_support.h"

using namespace Engine;

namespace {

// Names, sizes and contents of every file of a folder.
std::map<std::string, std::string> Listing(const std::filesystem::path& dir) {
  // An ordered map lets two listings be compared with ==, whatever order the folder is walked in.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = PrefsTest::ReadBytes(entry.path());
  return files;
}

TEST(PreferencesSnapshotTest, ReadsTheLastSaveOfAnOpenStoreAndChangesNothingBesideIt) {
  PrefsTest::TempDir dir;
  PreferencesStore store;
  ASSERT_TRUE(store.Open(dir / "prefs.sqlite3"));
  store.SetInt("levelSIZE", 3);
  store.SetFloat("volume", 0.5f);
  store.SetString("BUCKET_DEVICE", "{}");
  ASSERT_TRUE(store.Flush());
  store.SetInt("levelSIZE", 4);  // not flushed: not in the file yet
  // A save still in the journal only, as a killed game leaves it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  // With automatic checkpoints off on this connection, the committed row stays in the -wal file,
  // so a reader of the main file alone would miss timestamp.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES('timestamp', 'int', 1700000000)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const auto before = Listing(dir.Path());
  ASSERT_TRUE(before.count("prefs.sqlite3-wal")) << "the open store keeps its journal";

  auto snapshot = ReadPreferencesSnapshot(dir / "prefs.sqlite3");
  ASSERT_TRUE(snapshot) << snapshot.Error();
  // Three flushed keys plus timestamp; the pending 4 for levelSIZE must not show, so 3 is expected
  // below.
  EXPECT_EQ(snapshot->values.size(), 4u);
  EXPECT_EQ(std::get<int32_t>(snapshot->values.at("timestamp")), 1700000000);
  EXPECT_EQ(std::get<int32_t>(snapshot->values.at("levelSIZE")), 3);
  EXPECT_EQ(std::get<float>(snapshot->values.at("volume")), 0.5f);
  EXPECT_EQ(std::get<std::string>(snapshot->values.at("BUCKET_DEVICE")), "{}");
  EXPECT_EQ(Listing(dir.Path()), before);
  sqlite3_close(db);
}

TEST(PreferencesSnapshotTest, WhatIsNotAStoreFailsWithTheFileAndCreatesNothing) {
  PrefsTest::TempDir dir;
  PrefsTest::WriteBytes(dir / "text.sqlite3", std::string(8192, 'x'));
  struct Case {
    std::string file, mention;
  } cases[] = {{"missing.sqlite3", "no preferences store"}, {"text.sqlite3", "not a readable store"}};
  for (const Case& c : cases) {
    auto snapshot = ReadPreferencesSnapshot(dir / c.file);
    ASSERT_FALSE(snapshot) << c.file;
    EXPECT_NE(snapshot.Error().find(c.file), std::string::npos) << snapshot.Error();
    EXPECT_NE(snapshot.Error().find(c.mention), std::string::npos) << snapshot.Error();
  }
  // Only text.sqlite3 may be left; had the read created missing.sqlite3, the count would be 2.
  EXPECT_EQ(Listing(dir.Path()).size(), 1u);
}

}  // namespace
