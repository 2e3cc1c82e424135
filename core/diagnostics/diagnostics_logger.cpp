#include "core/diagnostics/diagnostics_logger.h"

#include <map>
#include <utility>

#include "core/utils/process_state.h"
#include "platform/scene/log.h"

namespace PlumekCore::Debugging {

namespace {
struct LoggerState {
  bool started = false;
  std::map<std::string, bool, std::less<>> systems;
  DiagnosticsLogger::Severity minimum = DiagnosticsLogger::Severity::VERBOSE;
};

LoggerState& State() {
  static Utils::ProcessState<LoggerState> s_state;
  return s_state.Get();
}
DiagnosticsLogger::ErrorSink& Sink() {
  static DiagnosticsLogger::ErrorSink s_sink;
  return s_sink;
}
}  // namespace

DiagnosticsLogger::ErrorSink DiagnosticsLogger::SetErrorSink(ErrorSink sink) {
  return std::exchange(Sink(), std::move(sink));
}

void DiagnosticsLogger::Start(std::span<const std::string_view> systems) {
  auto& state = State();
  state.started = true;
  for (std::string_view name : systems) state.systems.emplace(std::string(name), true);
}

bool DiagnosticsLogger::IsStarted() { return State().started; }

bool DiagnosticsLogger::IsSystemEnabled(std::string_view system) {
  auto& systems = State().systems;
  auto it = systems.find(system);
  return it != systems.end() && it->second;
}

void DiagnosticsLogger::SetSystemEnabled(std::string_view system, bool enabled) {
  State().systems[std::string(system)] = enabled;
}

void DiagnosticsLogger::SetMinimumSeverity(Severity severity) { State().minimum = severity; }

void DiagnosticsLogger::Log(std::string_view system, Severity severity, const std::string& message,
                            const Engine::Object* context) {
  if (severity != Severity::ERROR && (severity < State().minimum || !IsSystemEnabled(system))) return;
  std::string line = "[" + std::string(system) + "] " + message;
  switch (severity) {
    case Severity::VERBOSE:
    case Severity::INFO: Engine::Log::Debug(line, context); break;
    case Severity::WARNING: Engine::Log::Warning(line, context); break;
    case Severity::ERROR:
      if (Sink()) Sink()(line);
      else Engine::Log::Error(line, context);
      break;
  }
}

}  // namespace PlumekCore::Debugging
