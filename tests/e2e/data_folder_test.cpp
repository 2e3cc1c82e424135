// Whole-program runs around the data folder: one game per folder, and the save inspector.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/prefs/data_folder_lock.h"
#include "run_program.h"

using namespace E2E;

namespace {

// Runs the built game as separate processes on throwaway data folders and judges it by exit code,
// stderr, report and the files left behind. A game in the background takes the folder's lock, and
// the tests poll until it is held before they start a second copy or kill the first. The save
// inspector runs through the shell, and its text or JSON output is compared with the game's own
// report or with records planted in the store by SQLite. The inspector tests also check that
// inspecting leaves the folder as it was.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game started in the background (its own process group), to be stopped, resumed or killed.
class Background {
public:
  // The shell's `exec` replaces the shell with the game, so m_pid is the game itself and a signal
  // reaches it directly. Its stderr goes to background.txt in `dir`, which the tests print when
  // something fails.
  Background(const std::string& arguments, const std::filesystem::path& dir) {
    const std::string command = "exec '" + std::string(CONVEYOR_GAME_EXE) + "' --strict " + arguments + " 2> '" +
                                (dir / "background.txt").string() + "' > /dev/null";
    m_pid = ::fork();
    // The audio variables are set in the child only, so the test process keeps its own
    // environment. `_exit` ends a child whose exec failed without running the exit handlers and
    // buffers inherited from the test program.
    if (m_pid == 0) {
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  // Covers a test that leaves early through an ASSERT: SIGKILL ends even a game stopped by
  // SIGSTOP, and Wait then collects it so that no zombie stays behind.
  ~Background() {
    if (m_pid > 0 && !m_reaped) {
      ::kill(m_pid, SIGKILL);
      Wait();
    }
  }
  // Call it before Wait: once the child is collected, the system may give its pid to another
  // process.
  void Signal(int signal) const { ::kill(m_pid, signal); }
  /// The exit code, -1 when it ended by a signal.
  int Wait() {
    // Without WUNTRACED, waitpid returns only when the child has ended, so a game stopped by
    // SIGSTOP needs SIGCONT or SIGKILL first, or this blocks for good.
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t m_pid = -1;
  bool m_reaped = false;
};

// Inspect fills this by position, so the order of the members matters.
struct Inspection {
  int exitCode = -1;
  std::string out, err;
};

// `conveyor-game --inspect-save` on `dir` with `extra` options; its output is kept beside it.
Inspection Inspect(const std::filesystem::path& dir, const std::string& extra = "") {
  // The output files go beside the folder, not into it, because the tests compare the folder's
  // listing. For a folder `dir/missing` they land in `dir` itself, which is why they are removed
  // before returning.
  const std::filesystem::path out = dir.parent_path() / (dir.filename().string() + ".inspect.txt");
  const std::filesystem::path err = dir.parent_path() / (dir.filename().string() + ".inspect.err");
  const std::string command = "'" + std::string(CONVEYOR_GAME_EXE) + "' --inspect-save --data-dir '" + dir.string() +
                              "' " + extra + " > '" + out.string() + "' 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  // Braced initialisers are evaluated in order, and both texts are read before the files are
  // deleted below.
  Inspection inspection{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return inspection;
}

// Parsing with exceptions off gives a discarded value for bad output, so the failure shows as the
// expectations here and not as a thrown parse error.
nlohmann::json InspectJson(const std::filesystem::path& dir) {
  Inspection inspection = Inspect(dir, "--json");
  EXPECT_EQ(inspection.exitCode, 0) << inspection.err;
  EXPECT_TRUE(nlohmann::json::accept(inspection.out)) << inspection.out.substr(0, 400);
  return nlohmann::json::parse(inspection.out, nullptr, false);
}

// A key that is not in the list comes back as JSON null, which callers can tell apart with
// is_null().
nlohmann::json FindByKey(const nlohmann::json& list, const std::string& key) {
  for (const auto& entry : list)
    if (entry.value("key", "") == key) return entry;
  return nullptr;
}

// The fork returns long before the game has taken its lock, so this polls: 2000 tries 10 ms apart
// give it at least 20 seconds. A query that fails counts as not held yet.
bool WaitUntilHeld(const std::filesystem::path& dir) {
  for (int i = 0; i < 2000; ++i) {
    if (Engine::DataFolderLock::IsHeld(dir).ValueOr(false)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(DataFolderTest, ASecondCopyOnTheSameFolderEndsAtOnceAndTheFirstSavesAsAlone) {
  auto dir = FreshDir("twocopies");
  Background first("--headless --seconds 60 --autoplay" + DataAndReport(dir), dir);
  ASSERT_TRUE(WaitUntilHeld(dir)) << ReadText(dir / "background.txt");
  first.Signal(SIGSTOP);  // holds the folder for as long as the second copy needs
  // Read while the first game is stopped and cannot write, so a difference in the second read
  // would come from the second copy.
  const std::string storeBefore = ReadText(dir / "prefs.sqlite3");
  RunResult second = RunGame("--headless --frames 30 --autoplay --data-dir '" + dir.string() + "' --report '" +
                                 (dir / "second.json").string() + "'",
                             dir);
  EXPECT_EQ(ReadText(dir / "prefs.sqlite3"), storeBefore) << "the second copy wrote nothing";
  // The first game must go on before Wait, and can then finish its 60 seconds and save.
  first.Signal(SIGCONT);
  ASSERT_EQ(first.Wait(), 0) << ReadText(dir / "background.txt");

  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(CountLines(second.stderrText, ""), 1) << second.stderrText;
  EXPECT_NE(second.stderrText.find("another copy of the game holds the data folder " + dir.string()), std::string::npos)
      << second.stderrText;
  EXPECT_FALSE(std::filesystem::exists(dir / "second.json")) << "it ended before the game began";

  // What the first saved is what its run ended with, and the inspector shows it.
  const nlohmann::json report = ReadJson(dir / "r.json");
  ASSERT_GT(report["money"].get<int64_t>(), 0);
  const nlohmann::json saved = InspectJson(dir);
  EXPECT_EQ(saved["held_by_game"], false);
  const nlohmann::json bucket = FindByKey(saved["buckets"], "BUCKET_GAMEPLAYSUBMODULE");
  EXPECT_EQ(bucket["compressed"], true);
  EXPECT_EQ(bucket["version"], "0.0.1.0");
  // The table keeps the money as decimal text while the report has a number, hence the conversion.
  EXPECT_EQ(bucket["table"]["simple_bank_money"], std::to_string(report["money"].get<int64_t>())) << bucket.dump();
  ASSERT_TRUE(report["levels"].contains("SIZE")) << report["levels"].dump();
  for (const auto& [upgrade, level] : report["levels"].items()) {
    const nlohmann::json key = FindByKey(saved["keys"], "level" + upgrade);
    // An upgrade without a stored key counts as level 0.
    EXPECT_EQ(key.is_null() ? 0 : key["value"].get<int>(), level.get<int>()) << upgrade;
  }
  // With all levels at 0 the loop above would pass even if no level had been saved, so at least
  // one purchase is required.
  ASSERT_GT(report["levels"]["SIZE"].get<int>() + report["levels"]["FIRE_RATIO"].get<int>(), 0)
      << "a minute of autoplay buys something";
  const Inspection text = Inspect(dir);
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("\"simple_bank_money\": \"" + std::to_string(report["money"].get<int64_t>()) + "\""),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\"levelFIRE_RATIO\""), std::string::npos) << text.out;
}

TEST(DataFolderTest, AKilledGameLeavesTheFolderFreeForTheNextStart) {
  auto dir = FreshDir("killed");
  // 600 seconds keeps the game running well past the moment it is killed, so it cannot end by
  // itself first.
  Background game("--headless --seconds 600" + DataAndReport(dir), dir);
  ASSERT_TRUE(WaitUntilHeld(dir)) << ReadText(dir / "background.txt");
  game.Signal(SIGKILL);
  EXPECT_EQ(game.Wait(), -1);
  RunResult next = RunGame("--headless --frames 10" + DataAndReport(dir), dir);
  EXPECT_EQ(next.exitCode, 0) << next.stderrText;
}

}  // namespace

namespace {

// Every file of a folder with its size and time of change.
std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> Listing(const std::filesystem::path& dir) {
  std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> files;
  // The map sorts by file name, so two listings compare equal whatever order the directory is read
  // in. Entries that are not regular files count as size 0.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
  return files;
}

// Needs a store that a game run has already created, since it does not create the prefs table.
void StoreValue(const std::filesystem::path& dir, const std::string& key, const std::string& kind, const std::string& value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // The value is bound as text in both cases; the CAST makes SQLite store a real integer for the
  // kind "int".
  const std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, ?, " +
                          std::string(kind == "int" ? "CAST(? AS INTEGER)" : "?") + ")";
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 3, value.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
  // The statement has to be finalised first, as sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST(InspectSaveTest, ListsDamagedRecordsAndStoresThePauseTimeAndATakenFolderAndWritesNothing) {
  auto dir = FreshDir("inspectdamaged");
  ASSERT_EQ(RunGame("--headless --frames 10 --data-dir '" + dir.string() + "'", dir).exitCode, 0);
  // The record is valid JSON but "@@" is not Base64, so the version and the compressed flag stay
  // readable while the table does not.
  StoreValue(dir, "BUCKET_GAMEPLAY", "string", "{\"version\": \"0.0.1.0\", \"compressed\": true, \"data\": \"@@\"}");
  // The loader keeps the record it cannot read as a copy beside it; a damaged store file is moved
  // aside under a name of its own.
  RunResult damaged = RunGame("--headless --frames 10 --data-dir '" + dir.string() + "'", dir);
  EXPECT_NE(damaged.stderrText.find("BUCKET_GAMEPLAY"), std::string::npos) << damaged.stderrText;
  StoreValue(dir, "timestamp", "int", "2000000000");  // after the run: a game writes it when it quits
  WriteText(dir / "prefs.sqlite3.corrupt-20260101T000000Z", "an old store");

  // Taken after the last planted change, so both inspections and the lock taken between them must
  // leave names, sizes and times alone.
  const auto before = Listing(dir);
  const nlohmann::json saved = InspectJson(dir);
  std::vector<std::string> copies;
  for (const auto& copy : saved["corrupt_keys"]) copies.push_back(copy["key"]);
  EXPECT_EQ(copies, std::vector<std::string>{"BUCKET_GAMEPLAY.corrupt"}) << saved["corrupt_keys"].dump();
  EXPECT_EQ(saved["corrupt_files"], nlohmann::json::array({"prefs.sqlite3.corrupt-20260101T000000Z"}));
  // 2000000000 seconds after the start of 1970 is this moment.
  EXPECT_EQ(saved["pause_time"]["utc"], "2033-05-18 03:33:20 UTC");
  // A missing bucket fails here too, because indexing the null from FindByKey gives null again.
  EXPECT_FALSE(FindByKey(saved["buckets"], "BUCKET_USE_STATS")["table"].is_null());

  Engine::DataFolderLock game;  // as a running game holds it
  ASSERT_TRUE(game.Acquire(dir));
  const Inspection text = Inspect(dir);
  EXPECT_EQ(text.exitCode, 0) << text.err;
  // The second and third literals join into one text, so four parts are looked for.
  for (const char* part : {"another copy of the game holds the folder", "BUCKET_GAMEPLAY.corrupt: version \"0.0.1.0\", "
                           "compressed true; cannot be read", "prefs.sqlite3.corrupt-20260101T000000Z",
                           "pause time: 2033-05-18 03:33:20 UTC"})
    EXPECT_NE(text.out.find(part), std::string::npos) << part << "\n" << text.out;
  EXPECT_TRUE(game.IsLocked());
  EXPECT_EQ(Listing(dir), before) << "the inspector changed the folder";
}

TEST(InspectSaveTest, AFolderWithoutAStoreEndsWithOneAndIsNotCreated) {
  auto dir = FreshDir("inspectnone");
  // One folder does not exist and the other exists but is empty; each is tried in both output
  // forms.
  struct Case {
    std::filesystem::path folder;
    std::string mention;
  } cases[] = {{dir / "missing", "no data folder"}, {dir, "no preferences store"}};
  for (const Case& c : cases) {
    for (const char* form : {"", "--json"}) {
      const Inspection inspection = Inspect(c.folder, form);
      EXPECT_EQ(inspection.exitCode, 1) << c.folder;
      EXPECT_EQ(CountLines(inspection.err, ""), 1) << inspection.err;
      EXPECT_NE(inspection.err.find(c.mention), std::string::npos) << inspection.err;
      EXPECT_TRUE(inspection.out.empty()) << inspection.out;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
