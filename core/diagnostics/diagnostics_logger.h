#pragma once
/// Diagnostics lines by named system and severity, written through the engine log (stderr and
/// "log.txt" in the data folder): "[SaveData] bucket Audio written".
///
///   using PlumekCore::Debugging::DiagnosticsLogger;
///   DiagnosticsLogger::Log(SharedSystems::NETWORK, DiagnosticsLogger::Severity::WARNING, "offline");
///
/// A system that was not started, or that was switched off, writes nothing; errors always get
/// through, so a fault is never hidden by a switch.

#include <span>
#include <string>
#include <string_view>

namespace Engine {
class Object;
}

namespace PlumekCore::Debugging {

class DiagnosticsLogger {
public:
  enum class Severity { VERBOSE, INFO, WARNING, ERROR };

  /// Starts the logger with these system names, all switched on; a second start adds names.
  static void Start(std::span<const std::string_view> systems);
  static bool IsStarted();
  /// Whether lines of `system` are written (false for a name the logger was not started with).
  static bool IsSystemEnabled(std::string_view system);
  static void SetSystemEnabled(std::string_view system, bool enabled);
  /// Lines below this severity are dropped (default VERBOSE: everything).
  static void SetMinimumSeverity(Severity severity);

  /// Writes one line "[system] message"; verbose and info lines as engine debug lines.
  static void Log(std::string_view system, Severity severity, const std::string& message,
                  const Engine::Object* context = nullptr);
};

}  // namespace PlumekCore::Debugging
