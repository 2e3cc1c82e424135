/*
 * Formats each log call into one line and hands it to the current sink, or to stderr and the log
 * file when no sink is set. The level calls all funnel into Write, which updates the error count
 * and last error before passing the line on. Settings and counters share one process-wide state. A
 * capture swaps in its own sink for its lifetime and then puts the former one back.
 */
#include "platform/scene/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/scene/object.h"
#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
struct LogState {
  std::ofstream file;
  bool verbose = false;
  int errors = 0;
  std::string lastError;
  Log::Sink sink;  // empty: the default
};
// Built on first use, so a static initializer elsewhere that logs finds it ready.
LogState& State() {
  static LogState s_state;
  return s_state;
}
// Runs at static initialization and only stores the function. A reset drops the sink; the file,
// the verbose flag and the error counters stay as they are.
const bool s_registered = (ResetList::Add([] { State().sink = nullptr; }), true);
const char* LevelName(Log::Level level) {
  switch (level) {
    case Log::Level::DEBUG: return "debug";
    case Log::Level::WARNING: return "warning";
    case Log::Level::ERROR: return "error";
  }
  return "?";
}
}  // namespace

void Log::Debug(const std::string& message, const Object* context) { Write(Level::DEBUG, message, context); }
void Log::Warning(const std::string& message, const Object* context) { Write(Level::WARNING, message, context); }
void Log::Error(const std::string& message, const Object* context) { Write(Level::ERROR, message, context); }

void Log::Write(Level level, const std::string& message, const Object* context) {
  auto& state = State();
  std::string line = std::string(LevelName(level)) + ": " + message;
  if (context != nullptr) line += " (object \"" + context->Name() + "\")";
  // Counted before the sink runs, so errors are recorded whichever sink is set, and a sink that
  // reads ErrorCount already sees this one.
  if (level == Level::ERROR) {
    ++state.errors;
    state.lastError = line;
  }
  if (state.sink) {
    // A copy: the sink may replace itself while it runs.
    Sink sink = state.sink;
    sink(level, line);
  } else {
    WriteToDefault(level, line);
  }
}
void Log::Debug(const std::string& message, const RefBase& context) { Debug(message, context.GetObject()); }
void Log::Warning(const std::string& message, const RefBase& context) { Warning(message, context.GetObject()); }
void Log::Error(const std::string& message, const RefBase& context) { Error(message, context.GetObject()); }

void Log::WriteToDefault(Level level, const std::string& line) {
  auto& state = State();
  if (level != Level::DEBUG || state.verbose) std::cerr << line << '\n';
  if (state.file.is_open()) {
    // A write that failed (a full disk) leaves the stream failed; the next line tries afresh.
    state.file.clear();
    state.file << line << '\n' << std::flush;
  }
}

Log::Sink Log::SetSink(Sink sink) {
  (void)s_registered;
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

void Log::SetFile(const std::filesystem::path& file) {
  auto& state = State();
  // Opening a file stream that is already open fails, so the old file is closed first.
  if (state.file.is_open()) state.file.close();
  if (!file.empty()) state.file.open(file, std::ios::app);
}

void Log::SetVerbose(bool verbose) { State().verbose = verbose; }
int Log::ErrorCount() { return State().errors; }
const std::string& Log::LastError() { return State().lastError; }
void Log::ResetCounters() {
  State().errors = 0;
  State().lastError.clear();
}

LogCapture::LogCapture(bool passThrough) {
  // The sink holds `this`, so the capture must outlive its time as the sink. m_previous is read
  // when a line arrives, after this assignment has filled it.
  m_previous = Log::SetSink([this, passThrough](Log::Level level, const std::string& line) {
    m_levels.push_back(level);
    m_lines.push_back(line);
    if (!passThrough) return;
    if (m_previous) m_previous(level, line);
    else Log::WriteToDefault(level, line);
  });
}

// Nested captures must end in reverse order of creation, since each puts back the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> errors;
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (m_levels[i] == Log::Level::ERROR) errors.push_back(m_lines[i]);
  return errors;
}

bool LogCapture::Contains(const std::string& text) const {
  for (const std::string& line : m_lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::string LogCapture::Text() const {
  std::string text;
  for (const std::string& line : m_lines) text += line + '\n';
  return text;
}

}  // namespace Engine
