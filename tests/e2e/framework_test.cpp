// Whole-program runs of the start-up and the save data: what a headless run leaves in the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <map>
#include <optional>
#include <nlohmann/json.hpp>

#include "run_program.h"
#include "tests/core/utils/gzip_reader.h"

using namespace E2E;

namespace {

// Runs the game headless with scripted pauses and checks what it saved by reading the store
// without the game's own code. Each test starts from a fresh folder, plays one or more runs
// through the fixture, then loads the rows with SQLite and unpacks a bucket's record into its JSON
// table. Boot, session and play time counts in that table show whether a run loaded the earlier
// progress or began anew. Two tests damage or lock the store between runs to see what the next
// start does with it.
struct StoredValue {
  std::string kind;
  std::string value;
};

// Every row of the preferences store, read with SQLite directly.
std::map<std::string, StoredValue> ReadStore(const std::filesystem::path& dir) {
  std::map<std::string, StoredValue> rows;
  sqlite3* db = nullptr;
  // Opened read-only, so a missing store is reported as a failure and not created empty.
  if (sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite hands out a connection even when opening fails; it carries the message and still has
    // to be closed.
    ADD_FAILURE() << "cannot open the store: " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  // The cast lets integer and string rows be read the same way, as text.
  sqlite3_prepare_v2(db, "SELECT key, kind, CAST(value AS TEXT) FROM prefs", -1, &statement, nullptr);
  // The statement stays null when the query cannot be prepared, for example without a prefs table.
  // The map is then empty, and BucketTable reports the missing record.
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    // The text belongs to SQLite and is valid only until the next step, so it is copied into a
    // string here.
    auto text = [&](int column) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))); };
    rows[text(0)] = {text(1), text(2)};
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Replaces the whole row under `key`. The store must already exist with its table, so a game run
// has to come first.
void WriteStoreString(const std::filesystem::path& dir, const std::string& key, const std::string& value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, 'string', ?)", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// The bucket table inside a stored record, decoded without the program's own readers; checks the
// record's members on the way.
nlohmann::json BucketTable(const std::map<std::string, StoredValue>& store, const std::string& bucketKey) {
  // Unpacks in layers: the row's text is a JSON record, its "data" is Base64, the bytes are a GZip
  // stream, and the text inside is the table's JSON.
  auto it = store.find(bucketKey);
  if (it == store.end()) {
    ADD_FAILURE() << "no record under " << bucketKey;
    return nullptr;
  }
  EXPECT_EQ(it->second.kind, "string");
  const nlohmann::json record = nlohmann::json::parse(it->second.value);
  // Exactly the members version, compressed and data; a further one would change the stored
  // format.
  EXPECT_EQ(record.size(), 3u) << record.dump();
  EXPECT_EQ(record.value("version", ""), "0.0.1.0");
  EXPECT_EQ(record.value("compressed", false), true);
  // The defaults turn a missing member into a failed expectation and not an exception.
  std::optional<std::string> bytes = TestSupport::Base64DecodeForTest(record.value("data", ""));
  EXPECT_TRUE(bytes.has_value()) << "\"data\" is not Base64";
  std::optional<std::string> text = TestSupport::GunzipForTest(bytes.value_or(""));
  EXPECT_TRUE(text.has_value()) << "\"data\" is not a GZip stream";
  // A stream that could not be unpacked becomes a null table, after the expectation above has
  // already recorded the failure.
  return nlohmann::json::parse(text.value_or("null"));
}

class FrameworkRun : public ::testing::Test {
protected:
  // A headless run of 60 frames (one second) in this test's data folder, pausing from 0.5 s to 0.7 s
  // (or the script given); `exitCode` 1 when an error line is expected.
  nlohmann::json RunWithPause(int exitCode = 0, const std::string& script = "at 0.5 pause\nat 0.7 resume\n") {
    WriteText(m_dir / "pause.txt", script);
    RunResult run = RunGame("--headless --frames 60 --data-dir '" + m_dir.string() + "' --script '" +
                                (m_dir / "pause.txt").string() + "' --report '" + (m_dir / "r.json").string() + "'",
                            m_dir);
    // An expectation and not an assertion, since this method returns a value; the report is read
    // even after an unexpected exit code.
    EXPECT_EQ(run.exitCode, exitCode) << run.stderrText;
    m_stderr = run.stderrText;
    return ReadJson(m_dir / "r.json");
  }

  // GoogleTest builds a new fixture for each test, so this initialiser gives every test its own
  // folder, named after it. Several runs within one test share it, which lets progress build up.
  std::filesystem::path m_dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::string m_stderr;
};

TEST_F(FrameworkRun, PausedRunWritesTheUsageStatisticsInTheStoredFormat) {
  nlohmann::json report = RunWithPause();
  EXPECT_EQ(report["errors_logged"], 0) << m_stderr;
  const nlohmann::json stats = BucketTable(ReadStore(m_dir), "BUCKET_USE_STATS");
  EXPECT_EQ(stats["stats_boot_count"], 1);
  EXPECT_EQ(stats["stats_boot_count_this_version"], 1);
  EXPECT_EQ(stats["stats_session_count"], 2) << "the boot and the resume";
  EXPECT_EQ(stats["current_install_version"], "0.0.1.0");
  EXPECT_EQ(stats["original_install_version"], "0.0.1.0");
  // Written by the pause only: half a second of play, as decimal text of milliseconds.
  EXPECT_EQ(stats["accumulative_session_time"], "500");
  EXPECT_TRUE(stats["stats_session_finished_time_stamp"].is_string());
  EXPECT_TRUE(stats["stats_install_time"].is_string());
  EXPECT_TRUE(std::filesystem::exists(m_dir / "analytics.jsonl"))
      << "the start-up object activated the listed Analytics object";
}

TEST_F(FrameworkRun, SecondRunCountsTwoBootsAndKeepsTheInstallTime) {
  RunWithPause();
  // Must be read before the second run, which writes the same record again.
  const nlohmann::json first = BucketTable(ReadStore(m_dir), "BUCKET_USE_STATS");
  nlohmann::json report = RunWithPause();
  EXPECT_EQ(report["errors_logged"], 0) << m_stderr;
  const nlohmann::json second = BucketTable(ReadStore(m_dir), "BUCKET_USE_STATS");
  EXPECT_EQ(second["stats_boot_count"], 2);
  // Each run adds two sessions, its boot and its resume, so two runs give 4. Likewise each pause
  // adds 500 ms of play, which makes the 1000 below.
  EXPECT_EQ(second["stats_session_count"], 4);
  EXPECT_EQ(second["stats_install_time"], first["stats_install_time"]);
  EXPECT_EQ(second["accumulative_session_time"], "1000");
}

TEST_F(FrameworkRun, CorruptRecordOfOneBucketLeavesTheOthersLoading) {
  RunWithPause();
  // Cut off in the middle of `true`, so the record does not even parse as JSON.
  const std::string garbage = "{\"version\": \"0.0.1.0\", \"compressed\": tru";
  WriteStoreString(m_dir, "Audio", garbage);
  // One logged error makes the exit code 1, yet the run goes on to its end and writes its report.
  nlohmann::json report = RunWithPause(1);

  EXPECT_EQ(report["errors_logged"], 1) << m_stderr;
  EXPECT_NE(m_stderr.find("\"Audio\""), std::string::npos) << "the error names the bucket: " << m_stderr;
  const auto store = ReadStore(m_dir);
  // An assertion, because `at` below would throw for a missing key.
  ASSERT_TRUE(store.count("Audio.corrupt"));
  EXPECT_EQ(store.at("Audio.corrupt").value, garbage) << "the broken record is kept as it was";
  // A count of 1 would mean the statistics had been lost along with the broken bucket.
  EXPECT_EQ(BucketTable(store, "BUCKET_USE_STATS")["stats_boot_count"], 2) << "the other buckets loaded";
}

TEST_F(FrameworkRun, QuitWhilePausedGoesStraightToTheQuitSteps) {
  // The script quits where the others resume. The pause at 0.5 s has already added its 500 ms, and
  // quitting must not add the paused time.
  nlohmann::json report = RunWithPause(0, "at 0.5 pause\nat 0.7 quit\n");
  EXPECT_EQ(report["errors_logged"], 0) << m_stderr;
  const nlohmann::json stats = BucketTable(ReadStore(m_dir), "BUCKET_USE_STATS");
  EXPECT_EQ(stats["stats_session_count"], 1) << "no resume, so no second session";
  EXPECT_EQ(stats["accumulative_session_time"], "500");
  std::ifstream analytics(m_dir / "analytics.jsonl");
  std::stringstream calls;
  calls << analytics.rdbuf();
  EXPECT_EQ(CountLines(calls.str(), "\"activate_app\""), 1) << "only the start's activation: " << calls.str();
}

TEST_F(FrameworkRun, AStoreThatCannotBeOpenedEndsTheStartAndIsLeftAsItWas) {
  RunWithPause();
  // Reads the raw file, so that even a change SQLite would not show as different rows is noticed.
  auto bytes = [&] {
    std::ifstream in(m_dir / "prefs.sqlite3", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string before = bytes();
  // The player may not read the store (root passes that check, so the run drops to "nobody", from
  // a copy of the program and of the scene file it checks that "nobody" may read wherever the
  // build lives).
  std::filesystem::permissions(m_dir, std::filesystem::perms::all);
  // Takes the rights from the owner as well, which is enough to stop a run by an ordinary user.
  std::filesystem::permissions(m_dir / "prefs.sqlite3", std::filesystem::perms::none);
  std::string wrapper, environment;
  std::filesystem::path executable = CONVEYOR_GAME_EXE;
  if (::geteuid() == 0) {
    // Sets user and group to 65534 and drops the extra groups, so no right of root is left to open
    // the store with.
    wrapper = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    executable = m_dir / "conveyor-game";
    std::filesystem::copy_file(CONVEYOR_GAME_EXE, executable);
    std::filesystem::create_directories(m_dir / "assets/Scenes");
    std::filesystem::copy_file(std::filesystem::path(CONVEYOR_SOURCE_DIR) / "assets/Scenes/Game.json",
                               m_dir / "assets/Scenes/Game.json");
    // Points the run at the copied scene instead of the source tree, which the other user may be
    // unable to read.
    environment = "CONVEYOR_ASSETS='" + (m_dir / "assets").string() + "'";
  }
  RunResult run = RunGame("--headless --frames 5 --data-dir '" + m_dir.string() + "'", m_dir, environment, wrapper,
                          executable);
  // The rights must come back before the checks below, which read the store from this process.
  std::filesystem::permissions(m_dir / "prefs.sqlite3", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(run.exitCode, 1) << run.stderrText;
  EXPECT_NE(run.stderrText.find("prefs.sqlite3"), std::string::npos) << run.stderrText;
  EXPECT_NE(run.stderrText.find("Permission denied"), std::string::npos) << run.stderrText;
  EXPECT_EQ(CountLines(run.stderrText, "conveyor-game:"), 1) << run.stderrText;
  EXPECT_EQ(bytes(), before);
  // A store that cannot be read is not a damaged one, so it must not have been moved aside under a
  // ".corrupt-" name.
  for (const auto& entry : std::filesystem::directory_iterator(m_dir))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  // Still 1: the first run's boot is there, and the start that failed was not counted.
  EXPECT_EQ(BucketTable(ReadStore(m_dir), "BUCKET_USE_STATS")["stats_boot_count"], 1) << "the progress is kept";
}

}  // namespace
