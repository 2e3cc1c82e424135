// A writer killed at random moments leaves the last complete flush: a child process flushes
// generation after generation and is killed with SIGKILL; the file must then hold exactly one
// whole generation, the last one the child reported or the one that committed just before the kill.

#include "platform/prefs/preferences_store.h"

#include "tests/platform/prefs/prefs_test_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

using Engine::PreferencesStore;
using PrefsTest::RawDb;
using PrefsTest::TempDir;

namespace {

constexpr int INT_KEYS = 20;
constexpr int STRING_KEYS = 6;
constexpr size_t STRING_BYTES = 2048;

std::string IntKey(int i) { return "level" + std::to_string(i); }
std::string StringKey(int i) { return "BUCKET_" + std::to_string(i); }

std::string StringOf(int generation) {
  std::string text = "generation " + std::to_string(generation) + " ";
  text.resize(STRING_BYTES, static_cast<char>('a' + generation % 26));
  return text;
}

void SetGeneration(PreferencesStore& store, int generation) {
  for (int i = 0; i < INT_KEYS; ++i) store.SetInt(IntKey(i), generation);
  for (int i = 0; i < STRING_KEYS; ++i) store.SetString(StringKey(i), StringOf(generation));
}

// Runs in the child: continues from the stored generation and reports each completed flush.
[[noreturn]] void FlushForever(const std::filesystem::path& file, int reportFd) {
  PreferencesStore store;
  if (!store.Open(file)) _exit(3);
  int generation = store.GetInt(IntKey(0), -1);
  if (generation < 0) _exit(4);
  for (;;) {
    SetGeneration(store, ++generation);
    if (!store.Flush()) _exit(5);
    if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(6);
  }
}

// The generation the file holds, or -1 with a test failure when it is not one whole generation.
int StoredGeneration(const std::filesystem::path& file) {
  RawDb raw(file);
  EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
  const auto rows = raw.Rows();
  EXPECT_EQ(rows.size(), static_cast<size_t>(INT_KEYS + STRING_KEYS));
  const auto first = rows.find(IntKey(0));
  if (first == rows.end()) return -1;
  const int generation = static_cast<int>(first->second.integer);
  for (int i = 0; i < INT_KEYS; ++i) {
    const auto row = rows.find(IntKey(i));
    EXPECT_TRUE(row != rows.end() && row->second.kind == "int" && row->second.integer == generation) << IntKey(i);
  }
  for (int i = 0; i < STRING_KEYS; ++i) {
    const auto row = rows.find(StringKey(i));
    EXPECT_TRUE(row != rows.end() && row->second.kind == "string" && row->second.text == StringOf(generation))
        << StringKey(i);
  }
  return testing::Test::HasFailure() ? -1 : generation;
}

}  // namespace

TEST(PreferencesStoreCrash, KilledWriterLeavesOneCompleteGeneration) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    SetGeneration(store, 0);
    ASSERT_TRUE(store.Flush());
  }
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // The first kills come early, while the child may still be opening the file.
  const int delaysMs[] = {0, 2, std::uniform_int_distribution<int>(5, 30)(random),
                          std::uniform_int_distribution<int>(5, 60)(random),
                          std::uniform_int_distribution<int>(30, 120)(random),
                          std::uniform_int_distribution<int>(1, 200)(random)};
  int stored = 0;
  int progress = 0;
  for (const int delayMs : delaysMs) {
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      FlushForever(file, fds[1]);
    }
    close(fds[1]);
    // A busy machine may start the child late: wait for its first report before the random delay
    // in the later rounds, so that kills land amid flushes and not only during start-up.
    int reported = stored;
    int generation = 0;
    if (delayMs >= 5 && read(fds[0], &generation, sizeof generation) == sizeof generation) reported = generation;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (read(fds[0], &generation, sizeof generation) == sizeof generation) reported = generation;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with exit code " << WEXITSTATUS(status);

    const int now = StoredGeneration(file);
    ASSERT_GE(now, 0);
    EXPECT_TRUE(now == reported || now == reported + 1) << "stored " << now << ", last reported " << reported;
    progress += now - stored;
    stored = now;
  }
  EXPECT_GT(progress, 0);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
}
