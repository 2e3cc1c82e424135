#pragma once
/// The engine log: debug and error lines, each with an optional context object, handed to one
/// sink. The default sink writes to stderr and to "log.txt" in the data folder once one is set;
/// tests read the lines through a capture instead of stderr.
///
///   Engine::Log::Error("Spline is null", gameObject);   // "error: Spline is null (object \"Path\")"
///
///   Engine::LogCapture log;                              // in a test, after its TestWorld
///   ...
///   EXPECT_TRUE(log.Contains("Spline is null"));

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Object;
struct RefBase;

class Log {
public:
  enum class Level { DEBUG, WARNING, ERROR };

  static void Debug(const std::string& message, const Object* context = nullptr);
  static void Warning(const std::string& message, const Object* context = nullptr);
  static void Error(const std::string& message, const Object* context = nullptr);
  static void Write(Level level, const std::string& message, const Object* context = nullptr);
  /// The same lines with a handle as the context; a handle that reads as none names no object.
  static void Debug(const std::string& message, const RefBase& context);
  static void Warning(const std::string& message, const RefBase& context);
  static void Error(const std::string& message, const RefBase& context);

  /// Receives every line as written ("error: text (object \"Name\")"), debug lines too.
  using Sink = std::function<void(Level level, const std::string& line)>;
  /// Sends lines to `sink` instead of the current one and returns the one it replaces; an empty
  /// sink restores the default. The reset list restores the default too.
  static Sink SetSink(Sink sink);
  /// The default sink: stderr (debug lines only when verbose) and the log file.
  static void WriteToDefault(Level level, const std::string& line);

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

/// Collects the log's lines while it lives and restores the previous sink when it goes. Make it
/// after the test's TestWorld (a new world restores the default sink).
class LogCapture {
public:
  /// `passThrough`: also hand each line on to the sink it replaced.
  explicit LogCapture(bool passThrough = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// Every line so far, in order.
  const std::vector<std::string>& Lines() const { return m_lines; }
  /// The error lines so far.
  std::vector<std::string> Errors() const;
  /// Whether any line contains `text`.
  bool Contains(const std::string& text) const;
  /// Every line so far, one per line of text (for failure messages).
  std::string Text() const;
  /// Forgets the lines so far.
  void Clear() { m_lines.clear(); m_levels.clear(); }

private:
  Log::Sink m_previous;
  std::vector<std::string> m_lines;
  std::vector<Log::Level> m_levels;
};

}  // namespace Engine
