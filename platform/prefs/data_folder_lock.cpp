#include "platform/prefs/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Engine {

// Why flock on a lock file, and not SQLite's exclusive locking mode:
// - The kernel drops a flock when the last descriptor of its open file goes, so the lock ends with
//   the process however it ends (kill -9, a crash); no stale lock file needs cleaning up, and
//   O_CLOEXEC keeps a child program from inheriting and outliving it.
// - It covers the whole folder (the log and the analytics lines too), not only the store file.
// - The store stays an ordinary WAL database that another program (the save inspector, the sqlite3
//   shell) can read while the game runs; SQLite's exclusive mode would lock every reader out.
// The descriptor is opened read-only: flock needs no write access, so a lock file made by another
// user still works, and the probe of an inspector writes nothing.

namespace {

std::string SystemMessage(int error) { return std::system_category().message(error); }

int OpenLockFile(const std::filesystem::path& file, bool create) {
  int fd = -1;
  do {
    fd = create ? ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644) : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int TryLock(int fd, int operation) {
  int rc = -1;
  do {
    rc = ::flock(fd, operation | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
  if (m_fd < 0) return;
  ::close(m_fd);  // closing the only descriptor ends the lock
  m_fd = -1;
}

Status DataFolderLock::Acquire(const std::filesystem::path& folder) {
  Release();
  const std::filesystem::path file = folder / FILE_NAME;
  const int fd = OpenLockFile(file, true);
  if (fd < 0) {
    return Status::Fail("cannot lock the data folder " + folder.string() + ": cannot open " + file.string() + ": " +
                        SystemMessage(errno));
  }
  if (TryLock(fd, LOCK_EX) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return Status::Fail("another copy of the game holds the data folder " + folder.string() +
                          " (close it, or give this one another --data-dir)");
    }
    return Status::Fail("cannot lock the data folder " + folder.string() + ": " + SystemMessage(error));
  }
  m_fd = fd;
  return Status::Ok();
}

Result<bool> DataFolderLock::IsHeld(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / FILE_NAME;
  const int fd = OpenLockFile(file, false);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    return Fail("cannot open " + file.string() + ": " + SystemMessage(errno));
  }
  // A shared probe: it never excludes another inspector, and a game that starts in the instant
  // it is held sees the folder as taken and says so (the only cost of not waiting).
  const bool held = TryLock(fd, LOCK_SH) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace Engine
