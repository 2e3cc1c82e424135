#include "platform/scene/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/scene/object.h"

namespace Engine {

namespace {
struct LogState {
  std::ofstream file;
  bool verbose = false;
  int errors = 0;
  std::string lastError;
};
LogState& State() {
  static LogState s_state;
  return s_state;
}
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
  if (level == Level::ERROR) {
    ++state.errors;
    state.lastError = line;
  }
  if (level != Level::DEBUG || state.verbose) std::cerr << line << '\n';
  if (state.file.is_open()) {
    // A write that failed (a full disk) leaves the stream failed; the next line tries afresh.
    state.file.clear();
    state.file << line << '\n' << std::flush;
  }
}

void Log::SetFile(const std::filesystem::path& file) {
  auto& state = State();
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

}  // namespace Engine
