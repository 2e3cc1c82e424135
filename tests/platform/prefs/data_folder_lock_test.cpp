/*
 * A lock on a data folder is taken, probed and released, both between two lock objects of one
 * process and between a parent and a forked child. The tests check that one holder shuts out
 * others, that probing changes nothing, and that the lock ends with its holder, even a killed one.
 * Refusals must say what stood in the way.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/data_folder_lock.h"
#include "tests/support/temp_dir.h"

using namespace Engine;

namespace {

// flock belongs to an open file: two locks of one process exclude each other as two processes do.
TEST(DataFolderLockTest, OneHolderAtATimeAndTheProbeSeesIt) {
  TestSupport::TempDir dir("lock");
  auto free = DataFolderLock::IsHeld(dir.Path());
  ASSERT_TRUE(free) << free.Error();
  EXPECT_FALSE(*free);
  EXPECT_FALSE(std::filesystem::exists(dir / DataFolderLock::FILE_NAME)) << "the probe creates nothing";

  DataFolderLock first;
  ASSERT_TRUE(first.Acquire(dir.Path()));
  // The fallback is the answer the test does not want, here false and after the release true, so a
  // probe that fails with an error cannot pass as a result.
  EXPECT_TRUE(DataFolderLock::IsHeld(dir.Path()).ValueOr(false));
  DataFolderLock second;
  Status refused = second.Acquire(dir.Path());
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Error().find("another copy of the game holds the data folder " + dir.Path().string()),
            std::string::npos)
      << refused.Error();
  EXPECT_FALSE(second.IsLocked());
  EXPECT_TRUE(DataFolderLock::IsHeld(dir.Path()).ValueOr(false)) << "a probe does not take the lock away";

  first.Release();
  EXPECT_FALSE(DataFolderLock::IsHeld(dir.Path()).ValueOr(true));
  EXPECT_TRUE(second.Acquire(dir.Path()));
}

TEST(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
  TestSupport::TempDir dir("lock");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock lock;
    const char byte = lock.Acquire(dir.Path()) ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  // The read blocks until the child has tried to take the lock, so the attempt below cannot come
  // before the child's. The child then pauses and keeps the lock until it is killed.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  DataFolderLock lock;
  EXPECT_FALSE(lock.Acquire(dir.Path()));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(lock.Acquire(dir.Path())) << "the kernel drops the lock of a killed process";
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(DataFolderLockTest, AFolderThatIsNotThereCannotBeLocked) {
  TestSupport::TempDir dir("lock");
  DataFolderLock lock;
  Status status = lock.Acquire(dir / "missing");
  ASSERT_FALSE(status);
  EXPECT_NE(status.Error().find("missing/game.lock"), std::string::npos) << status.Error();
  EXPECT_NE(status.Error().find("No such file"), std::string::npos) << status.Error();
}

}  // namespace
