// Whole-program runs on a store crafted or left behind by an earlier run: tampered levels and
// balances, a kill while paused followed by a later start, an absence across 2038-01-19.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "core/utils/compression.h"
#include "run_program.h"

using namespace E2E;

namespace {

using SavedValue = std::variant<std::int64_t, double, std::string>;

struct Row {
  std::string key;
  SavedValue value;
};

// A store file with the fixed schema and these rows, as a tool (or a tamperer) could write it.
void CraftStore(const std::filesystem::path& dir, const std::vector<Row>& rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
               " kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL)",
               nullptr, nullptr, nullptr);
  for (const Row& row : rows) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, ?)", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, row.key.c_str(), -1, SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int64_t>(&row.value)) {
      sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int64(statement, 3, *i);
    } else if (const auto* f = std::get_if<double>(&row.value)) {
      sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
      sqlite3_bind_double(statement, 3, *f);
    } else {
      sqlite3_bind_text(statement, 2, "string", -1, SQLITE_STATIC);
      sqlite3_bind_text(statement, 3, std::get<std::string>(row.value).c_str(), -1, SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

// One value of the store file as text, none when absent or when the file cannot be read now.
std::optional<std::string> StoredText(const std::filesystem::path& dir, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> found;
  if (sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW)
        found = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return found;
}

std::string Compressed(const std::string& table) {
  return R"({"version": "0.0.1.0", "compressed": true, "data": ")" +
         PlumekCore::Utils::Compression::CompressStringGZip(table).Value() + "\"}";
}

std::int64_t NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

constexpr const char* BUCKET = "BUCKET_GAMEPLAYSUBMODULE";

// Runs the game with a script in `dir`; the report is dir/r.json.
RunResult RunScript(const std::filesystem::path& dir, const std::string& script, const std::string& length) {
  WriteText(dir / "script.txt", script);
  return RunGame("--headless " + length + " --script '" + (dir / "script.txt").string() + "'" + DataAndReport(dir), dir);
}

// What a tampered store gives: the game plays on with values it can use, says once what it
// found, and keeps a damaged balance's record beside the one it writes.
TEST(SavedValuesTest, TamperedLevelsAndBalancesPlayOnWithOneLineAndKeepTheOriginal) {
  const std::int64_t hourAgo = NowSeconds() - 3630;
  struct Case {
    const char* name;
    std::vector<Row> stored;
    std::int64_t money;    // after collecting the offline earnings, when an hour away is stored
    const char* logged;    // null: a sound store, no error line
    bool keptAside;        // the balance's record is kept as BUCKET_GAMEPLAYSUBMODULE.corrupt
  };
  const Case cases[] = {
      {"a sound balance", {{BUCKET, Compressed(R"({"simple_bank_money": "1500"})")}}, 1500, nullptr, false},
      {"SIZE -5: the first record fills the belt",
       {{"levelSIZE", std::int64_t{-5}}}, 0, "stored level \"levelSIZE\" is -5, outside 0..99; it reads as 0", false},
      {"FIRE_RATIO 2^31-1: the highest level, nothing wraps",
       {{"levelFIRE_RATIO", std::int64_t{2147483647}}}, 0,
       "stored level \"levelFIRE_RATIO\" is 2147483647, outside 0..99; it reads as 99", false},
      {"OFFLINE -5 an hour away: pays the first level's $600, not $-18,000",
       {{"levelOFFLINE", std::int64_t{-5}}, {"timestamp", hourAgo}}, 600,
       "stored level \"levelOFFLINE\" is -5", false},
      {"OFFLINE as text", {{"levelOFFLINE", std::string("7")}}, 0, "text \"7\", not an integer", false},
      {"letters", {{BUCKET, Compressed(R"({"simple_bank_money": "abc"})")}}, 0,
       "text \"abc\" is no decimal 64-bit integer", true},
      {"NaN", {{BUCKET, R"({"simple_bank_money": "NaN"})"}}, 0, "text \"NaN\" is no decimal", true},
      {"2^63", {{BUCKET, R"({"simple_bank_money": "9223372036854775808"})"}}, 0,
       "text \"9223372036854775808\" is no decimal", true},
      {"a JSON number", {{BUCKET, R"({"simple_bank_money": 1500})"}}, 0,
       "the number 1500, not the decimal text", true},
      {"negative", {{BUCKET, R"({"simple_bank_money": "-1150"})"}}, 0, "a negative balance -1150", true},
      {"an empty record", {{BUCKET, std::string()}}, 0, "record is empty", true},
      {"\"compressed\": \"yes\"", {{BUCKET, R"({"compressed": "yes", "simple_bank_money": "1500"})"}}, 0,
       "\"compressed\" is neither true nor false", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dir = FreshDir("tampered");
    CraftStore(dir, c.stored);
    const bool away = c.stored.back().key == "timestamp";
    RunResult run = RunScript(dir, away ? "at 1 press CollectButton\n" : "", "--seconds 2");
    ASSERT_EQ(run.exitCode, c.logged ? 1 : 0) << "--strict ends 1 after an error line: " << run.stderrText;
    nlohmann::json report = ReadJson(dir / "r.json");
    EXPECT_EQ(report["money"], c.money);
    EXPECT_EQ(report["popups_shown"], away ? 1 : 0);
    EXPECT_GE(report["objects_spawned"].get<int>(), 3) << "the belt is filled";
    if (c.logged) {
      EXPECT_EQ(report["errors_logged"], 1) << run.stderrText;
      EXPECT_EQ(CountLines(run.stderrText, c.logged), 1) << run.stderrText;
    } else {
      EXPECT_EQ(report["errors_logged"], 0) << run.stderrText;
    }
    for (const Row& row : c.stored) {
      if (row.key.rfind("level", 0) != 0) continue;
      const std::string was = std::holds_alternative<std::int64_t>(row.value)
                                  ? std::to_string(std::get<std::int64_t>(row.value))
                                  : std::get<std::string>(row.value);
      EXPECT_EQ(StoredText(dir, row.key), was) << "a level is read clamped, never rewritten unasked";
    }
    std::optional<std::string> copy = StoredText(dir, std::string(BUCKET) + ".corrupt");
    ASSERT_EQ(copy.has_value(), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(*copy, std::get<std::string>(c.stored[0].value)) << "the record as it was";
      EXPECT_NE(run.stderrText.find(std::string(BUCKET) + ".corrupt"), std::string::npos) << run.stderrText;
    }
  }
}

// A phone ends a game in the background without a quit: the pause alone must leave the pause
// time in the store, and the next start pays the time away.
TEST(SavedValuesTest, AKillWhilePausedThenAStartTwoMinutesLaterPaysTheTimeAway) {
  auto dir = FreshDir("kill_while_paused");
  CraftStore(dir, {{"levelOFFLINE", std::int64_t{2}}});  // 10 + 8 x 2 = 26 a minute
  WriteText(dir / "script.txt", "at 1 pause\nat 99999999 resume\n");
  const std::string command = "exec env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '" + std::string(CONVEYOR_GAME_EXE) +
                              "' --strict --headless --seconds 100000000 --data-dir '" + dir.string() +
                              "' --script '" + (dir / "script.txt").string() + "' 2> '" + (dir / "stderr.txt").string() +
                              "' > /dev/null";
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::optional<std::string> paused;
  for (int i = 0; i < 600 && !paused; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    paused = StoredText(dir, "timestamp");
  }
  ::kill(game, SIGKILL);
  int status = 0;
  ::waitpid(game, &status, 0);
  ASSERT_TRUE(paused.has_value()) << "the pause time never reached the store while paused";
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

  // Two and a half minutes after the stored pause, by the clock of the next start.
  const std::int64_t shift = std::stoll(*paused) + 150 - NowSeconds();
  ASSERT_GT(shift, 0);
  RunResult run = RunScript(dir, "at 0 clock +" + std::to_string(shift) + "\nat 1 press CollectButton\n", "--seconds 2");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["popups_shown"], 1);
  EXPECT_EQ(report["money"], 2 * 26) << "two whole minutes at 26 a minute";
}

// The pause time is a 32-bit count of seconds; the time away is the 32-bit difference, so an
// absence that spans 2038-01-19 03:14:07 UTC pays like any other.
TEST(SavedValuesTest, AnAbsenceAcrossTheYear2038WrapPays) {
  auto dir = FreshDir("year_2038");
  const std::int64_t beforeWrap = 2147483647 - 1800;  // 2038-01-19 02:44:07 UTC
  RunResult first = RunScript(dir, "at 0 clock +" + std::to_string(beforeWrap - NowSeconds()) + "\nat 1 quit\n",
                              "--seconds 2");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  std::optional<std::string> quitAt = StoredText(dir, "timestamp");
  ASSERT_TRUE(quitAt.has_value()) << "the quit stores the time too";
  EXPECT_NEAR(std::stoll(*quitAt), beforeWrap + 1, 5);

  // An hour later, half an hour past the wrap.
  const std::int64_t shift = std::stoll(*quitAt) + 3630 - NowSeconds();
  RunResult run = RunScript(dir, "at 0 clock +" + std::to_string(shift) + "\nat 1 press CollectButton\n", "--seconds 2");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["popups_shown"], 1);
  EXPECT_EQ(report["money"], 600) << "sixty whole minutes at the first level's 10 a minute";
}

}  // namespace
