#pragma once
/// The engine log: debug and error lines, each with an optional context object, written to stderr
/// and to "log.txt" in the data folder once one is set.
///
///   Engine::Log::Error("Spline is null", gameObject);

#include <filesystem>
#include <string>

namespace Engine {

class Object;

class Log {
public:
  enum class Level { DEBUG, WARNING, ERROR };

  static void Debug(const std::string& message, const Object* context = nullptr);
  static void Warning(const std::string& message, const Object* context = nullptr);
  static void Error(const std::string& message, const Object* context = nullptr);
  static void Write(Level level, const std::string& message, const Object* context = nullptr);

  /// Opens (appending) the log file; an empty path closes it.
  static void SetFile(const std::filesystem::path& file);
  /// Debug lines reach stderr only when verbose; the file always gets them.
  static void SetVerbose(bool verbose);
  /// Number of error lines written since start (or the last reset).
  static int ErrorCount();
  /// The last error line's text (for tests).
  static const std::string& LastError();
  static void ResetCounters();
};

}  // namespace Engine
