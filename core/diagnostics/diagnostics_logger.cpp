/*
 * Filters diagnostics lines by system and severity and passes the rest to the engine log. The
 * switches and the threshold live in one shared state behind a single accessor, and the engine's
 * reset list can put that state back to its defaults.
 */
#include "core/diagnostics/diagnostics_logger.h"

#include <map>

#include "platform/scene/log.h"
#include "platform/scene/reset_list.h"

namespace PlumekCore::Debugging {

namespace {
struct LoggerState {
  bool started = false;
  std::map<std::string, bool, std::less<>> systems;
  DiagnosticsLogger::Severity minimum = DiagnosticsLogger::Severity::VERBOSE;
};

LoggerState& State() {
  static LoggerState s_state;
  // This static's initializer runs once, so the reset is added once however often the state is
  // read.
  static const bool s_registered = [] {
    Engine::ResetList::Add([] { s_state = LoggerState{}; });
    return true;
  }();
  (void)s_registered;
  return s_state;
}
}  // namespace

void DiagnosticsLogger::Start(std::span<const std::string_view> systems) {
  auto& state = State();
  state.started = true;
  // emplace leaves an existing entry alone, so a second start does not switch a disabled system
  // back on.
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
  // With the minimum at WARNING, an INFO line is dropped even for an enabled system, while an
  // ERROR skips both tests.
  if (severity != Severity::ERROR && (severity < State().minimum || !IsSystemEnabled(system))) return;
  std::string line = "[" + std::string(system) + "] " + message;
  switch (severity) {
    case Severity::VERBOSE:
    case Severity::INFO: Engine::Log::Debug(line, context); break;
    case Severity::WARNING: Engine::Log::Warning(line, context); break;
    case Severity::ERROR: Engine::Log::Error(line, context); break;
  }
}

}  // namespace PlumekCore::Debugging
