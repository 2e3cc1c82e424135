#pragma once
/// Application-wide facts and settings: the data folder, the preferences store, the target frame
/// rate, the version, and a request to quit.

#include <filesystem>
#include <string>

namespace Engine {

class PreferencesStore;

class Application {
public:
  /// The persistent data folder (preferences store, log, analytics).
  static const std::filesystem::path& DataPath();
  static void SetDataPath(const std::filesystem::path& path);

  /// The process's preferences store; in memory until the program opens its file (the prefs
  /// module defines it, so the scene module does not depend on the store).
  static PreferencesStore& Preferences();

  /// Frames per second the windowed loop aims at; -1 means the platform default.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  /// The application's version text.
  static const std::string& Version();

  /// Asks the program to end after the current frame.
  static void RequestQuit();
  static bool QuitRequested();

  /// True in a headless run (no window, no audio device).
  static bool IsHeadless();
  static void SetHeadless(bool headless);

  /// Back to the starting values (the preferences store is emptied, not closed).
  static void Reset();
};

}  // namespace Engine
