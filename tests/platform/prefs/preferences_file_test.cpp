// Opening files that are not a healthy store: they are moved aside untouched and a fresh store
// starts; bad rows are skipped one by one.

#include "platform/prefs/preferences_store.h"

#include "platform/scene/log.h"
#include "tests/platform/prefs/prefs_test_support.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <regex>
#include <vector>

using Engine::PreferencesStore;
using PrefsTest::RawDb;
using PrefsTest::ReadBytes;
using PrefsTest::TempDir;
using PrefsTest::WriteBytes;

namespace {

// Splits at line breaks without keeping them. A final break adds no empty line, so "a\nb\n" gives
// two entries, while an empty line in the middle is kept. Empty text gives no lines, which lets
// the tests count log messages by the size of the result.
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
  // 300 values of 200 characters make about 60 KB, enough for the page-damaging cases to have
  // several pages to work on.
  for (int i = 0; i < 300; ++i) store.SetString("key " + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(store.Flush());
}

// Reads the page size from an SQLite file header, where bytes 16 and 17 hold it with the high byte
// first: 0x10 0x00 is 4096. The largest size, 65536, does not fit in two bytes and is stored as 1.
// The input needs at least 18 bytes.
size_t PageSize(const std::string& bytes) {
  const size_t size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  return size == 1 ? 65536 : size;
}

// `make` creates the broken file at the path it is given, in an otherwise empty folder.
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
         // A fixed pattern starting 0, 138, 25, so each run sees the same bytes and they do not
         // begin like an SQLite file.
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
         // The columns have the expected names and only constraints are absent, so comparing
         // column names would not be enough to reject this table.
         RawDb raw(file);
         ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)"), "");
       }},
      {"database of another program",
       [](const std::filesystem::path& file) {
         RawDb raw(file);
         // A sound database without a prefs table. It must be set aside too, not have a prefs
         // table added to it.
         ASSERT_EQ(raw.Exec("CREATE TABLE scores(player TEXT, points INTEGER)"), "");
       }},
      {"damaged page",
       [](const std::filesystem::path& file) {
         MakeLargeStore(file);
         std::string bytes = ReadBytes(file);
         const size_t pageSize = PageSize(bytes);
         ASSERT_GE(bytes.size(), 4 * pageSize);
         // Overwrites the second page only. The first, with the file header and the schema, stays
         // intact, so the damage cannot be seen from the start of the file.
         for (size_t i = pageSize; i < 2 * pageSize; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0x0f));
         WriteBytes(file, bytes);
       }},
      {"truncated file",
       [](const std::filesystem::path& file) {
         MakeLargeStore(file);
         std::string bytes = ReadBytes(file);
         const size_t pageSize = PageSize(bytes);
         ASSERT_GE(bytes.size(), 4 * pageSize);
         // Keeps the first half of the pages, rounded down to whole ones: 21 pages become 10. The
         // header is unchanged and still records the larger page count.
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
    // A fatal assertion inside `make` only leaves that function, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-shm"));
    // Read before the store touches the file, so the copy set aside can be compared byte for byte.
    const std::string original = ReadBytes(file);
    const std::string originalWal = broken.withWal ? ReadBytes(wal) : "";

    PreferencesStore store;
    Engine::LogCapture captured;
    const Engine::Status opened = store.Open(file);
    const std::string errors = captured.Text();
    ASSERT_TRUE(opened) << opened.Error();

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      // The whole name must match, which leaves out the "-wal" companion that carries the same
      // prefix. One broken store thus counts as one entry.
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
    // The space after the path matters: the name of the moved file begins with the same path, and
    // without the space that alone would satisfy the check.
    EXPECT_NE(lines[0].find(file.string() + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

    // "a" and "key 0" are keys the broken files were made with, so finding one would mean that old
    // content leaked into the fresh store.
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
    // Both rounds normally fall into one second, and the copies are named by a time in whole
    // seconds. The second copy therefore needs a different name, and the test compares contents
    // instead of relying on names.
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
  // Directory iteration has no fixed order, so the contents are sorted before they are compared.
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
  // Eight bad rows with text keys and the one with the blob key make nine lines.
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
  // A whole number stored under the kind float is valid and is converted, unlike a fraction stored
  // under int.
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
    // Four good rows, eight bad ones and the blob key make 13. Setting "good int" must replace its
    // row and leave the skipped ones alone.
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "13");
  }
  // HasKey denies this key because its row was skipped, yet deleting it has to reach the row in
  // the file.
  store.DeleteKey("int as text");
  ASSERT_TRUE(store.Flush());
  {
    RawDb raw(file);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs WHERE key = 'int as text'"), "0");
  }
  store.DeleteAll();
  ASSERT_TRUE(store.Flush());
  RawDb raw(file);
  // DeleteAll has to clear the skipped rows as well, including the one whose key is not text.
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "0");
}

namespace {

// Runs `body` in a child process without root's right to pass permission checks (as "nobody"
// when the tests run as root), so the checks a player's own files meet are seen; returns its exit
// code.
int InUnprivilegedChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. Code 90 tells a failure here apart from the results of `body`.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    // Leaves without running exit handlers or flushing stdio buffers inherited from the parent.
    // The exit code is what the parent evaluates; a failed test assertion in the child would not
    // reach it.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which no caller can take for the success code 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when the open failed with a message naming the file and `reason`, 1 when it failed otherwise,
// 2 when it succeeded.
int OpenFails(const std::filesystem::path& file, const std::string& reason) {
  PreferencesStore store;
  const Engine::Status opened = store.Open(file);
  if (opened) return 2;
  const bool named = opened.Error().find(file.string()) != std::string::npos &&
                     opened.Error().find(reason) != std::string::npos;
  // The text goes to stderr because the exit code can only say that the message was wrong, not
  // what it was.
  if (!named) std::fprintf(stderr, "unexpected message: %s\n", opened.Error().c_str());
  return named ? 0 : 1;
}

std::vector<std::string> CorruptCopies(const std::filesystem::path& dir) {
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) copies.push_back(entry.path());
  return copies;
}

// Limits the size of files this process writes, as a nearly full disk does (writes past the
// limit fail instead of raising SIGXFSZ); restored on destruction.
class FileSizeLimit {
public:
  // Lowers only the soft limit and leaves the hard one, so that the destructor can raise it again
  // without special rights. The signal is ignored before the limit applies, and the destructor
  // lifts the limit before it restores the handler, so no write in between can end the process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
  }

private:
  rlimit m_saved{};
  void (*m_handler)(int) = nullptr;
};

// A file that does not exist counts as empty, so a journal that has been removed passes a check
// for a small one.
uintmax_t SizeOrZero(const std::filesystem::path& file) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

}  // namespace

TEST(PreferencesStoreOpenFailure, AFileThatCannotBeOpenedOrWrittenIsReportedAndLeftUntouched) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> prepare;  // on a healthy store file
    std::function<int(const std::filesystem::path&)> open;       // 0: failed as it should
  };
  const std::vector<Case> cases = {
      {"permission denied", [](const std::filesystem::path& file) { chmod(file.c_str(), 0); },
       [](const std::filesystem::path& file) {
         return InUnprivilegedChild([&] { return OpenFails(file, "Permission denied"); });
       }},
      {"read-only file", [](const std::filesystem::path& file) { chmod(file.c_str(), 0444); },
       [](const std::filesystem::path& file) {
         // The file can still be read, but the open itself has to refuse it, not the first flush.
         return InUnprivilegedChild([&] { return OpenFails(file, "cannot be written"); });
       }},
      {"no file descriptors left", [](const std::filesystem::path&) {},
       [](const std::filesystem::path& file) {
         return InUnprivilegedChild([&] {
           rlimit limit{};
           getrlimit(RLIMIT_NOFILE, &limit);
           limit.rlim_cur = 32;
           setrlimit(RLIMIT_NOFILE, &limit);
           // Fills the remaining descriptors until dup fails, so the store has none left to open
           // its file with. This happens in the child and leaves the test process with its own.
           while (dup(2) >= 0) {
           }
           return OpenFails(file, "Too many open files");
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    chmod(dir.Path().c_str(), 0777);  // the unprivileged child works in it
    const auto file = dir / "prefs.sqlite3";
    {
      PreferencesStore store;
      ASSERT_TRUE(store.Open(file));
      store.SetString("progress", "level 12");
      ASSERT_TRUE(store.Flush());
    }
    const std::string original = ReadBytes(file);
    c.prepare(file);
    EXPECT_EQ(c.open(file), 0);
    // Gives the file back its permissions, as the checks that follow read and open it in the test
    // process.
    chmod(file.c_str(), 0644);
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(CorruptCopies(dir.Path()), std::vector<std::string>{});
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("progress"), "level 12");
  }
}

TEST(PreferencesStoreOpenFailure, AnEmptyFileStartsAFreshStoreWithOneWarning) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  WriteBytes(file, "");
  // Starts the count from zero, so the check below shows that the one line about the empty file
  // was not logged as an error.
  Engine::Log::ResetCounters();
  PreferencesStore store;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(store.Open(file));
  const auto lines = Lines(testing::internal::GetCapturedStderr());
  ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("empty"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
  EXPECT_EQ(Engine::Log::ErrorCount(), 0) << "nothing was lost";
  EXPECT_EQ(CorruptCopies(dir.Path()), std::vector<std::string>{});
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Flush());
  PreferencesStore reopened;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(reopened.Open(file));
  // After the flush the file is an ordinary store, so the second open has nothing to report.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(reopened.GetInt("a"), 1);
}

TEST(PreferencesStoreJournal, StaysSmallSoSavesNeedLittleFreeSpace) {
  // A 60 KB store saved a hundred times, each save changing every value, while no file may grow
  // beyond 1 MB: a journal merged back only every 4 MB would fill that within a few saves.
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  PreferencesStore store;
  ASSERT_TRUE(store.Open(file));
  FileSizeLimit limit(1 << 20);
  for (int round = 0; round < 100; ++round) {
    // Adding the round shifts each value by one letter, so no save finds a value unchanged and
    // each one writes the full 60 KB again.
    for (int i = 0; i < 300; ++i) store.SetString("key " + std::to_string(i), std::string(200, 'a' + (i + round) % 26));
    const Engine::Status flushed = store.Flush();
    ASSERT_TRUE(flushed) << "save " << round << ": " << flushed.Error();
  }
  EXPECT_LE(SizeOrZero(file.string() + "-wal"), 256u * 1024u) << "about one save's pages";
  EXPECT_LE(SizeOrZero(file), 256u * 1024u);
  PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  // The last round is 99, and 99 % 26 = 21, so key 0 ends as a row of the letter v.
  EXPECT_EQ(reopened.GetString("key 0"), std::string(200, 'a' + 99 % 26));
}

TEST(PreferencesStoreJournal, ASaveThatFailsOnAFullDiskIsRetriedAndTheLogGoesOn) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  const auto logFile = dir / "log.txt";
  Engine::Log::SetFile(logFile);
  testing::internal::CaptureStderr();
  Engine::Log::Warning("start " + std::string(8192, '.'));  // the log is past the limit below
  PreferencesStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetString("kept", "before");
  ASSERT_TRUE(store.Flush());
  {
    // The value of 20000 characters cannot fit in a file of 4096 bytes, so the flush must fail.
    // The log is already longer than that, so its next line cannot be written to the file either.
    FileSizeLimit full(4096);
    store.SetString("progress", std::string(20000, 'p'));
    const Engine::Status failed = store.Flush();
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.Error().find(file.string()), std::string::npos) << failed.Error();
    Engine::Log::Error("written while the disk is full");
  }
  // Nothing is set again before this call, so the failed flush must have kept its change pending.
  ASSERT_TRUE(store.Flush()) << "the next save writes what the failed one could not";
  Engine::Log::Error("written after space came back");
  testing::internal::GetCapturedStderr();
  Engine::Log::SetFile("");
  // Only the later line is looked for. A log that gave up its file after the failed write would
  // lack it.
  EXPECT_NE(ReadBytes(logFile).find("written after space came back"), std::string::npos);
  PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  // The value saved before the failure must have survived it along with the one that was retried.
  EXPECT_EQ(reopened.GetString("kept"), "before");
  EXPECT_EQ(reopened.GetString("progress"), std::string(20000, 'p'));
  EXPECT_TRUE(reopened.CheckIntegrity());
}
