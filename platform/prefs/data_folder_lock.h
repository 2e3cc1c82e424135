#pragma once
/// One running game per data folder: an exclusive lock on the folder's lock file.
///
///   Engine::DataFolderLock lock;
///   if (auto held = lock.Acquire(dataDir); !held) { std::cerr << held.Error() << '\n'; return 1; }
///   ...                                   // the store, the log and the analytics are this game's
///   // the lock ends with `lock`, or with the process however it ends (kill -9 included)
///
/// The lock is flock(2) on "game.lock" in the folder. An inspector asks IsHeld() and never waits.

#include <filesystem>
#include <string>

#include "platform/scene/result.h"
#include "platform/scene/status.h"

namespace Engine {

class DataFolderLock {
public:
  /// The lock file's name inside the data folder.
  static constexpr const char* FILE_NAME = "game.lock";

  DataFolderLock() = default;
  ~DataFolderLock();  ///< Releases the lock.
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// Takes the folder's lock without waiting (the folder must exist). Fails when another process
  /// holds it ("another copy of the game holds the data folder DIR"), or with the system's reason
  /// when the lock file cannot be opened. Taking a second folder releases the first.
  Status Acquire(const std::filesystem::path& folder);
  /// Releases the lock; nothing when none is held.
  void Release();
  bool IsLocked() const { return m_fd >= 0; }

  /// Whether a process holds the folder's lock now. Creates nothing: a folder without a lock file
  /// is free. Probes without waiting and releases at once. Fails with the system's reason when the
  /// lock file exists but cannot be opened.
  static Result<bool> IsHeld(const std::filesystem::path& folder);

private:
  int m_fd = -1;
};

}  // namespace Engine
