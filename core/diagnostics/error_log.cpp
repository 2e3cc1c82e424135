/*
 * Routes error lines to a replaceable sink, or to the engine log while that sink is empty.
 */
#include "core/diagnostics/error_log.h"

#include <string>
#include <utility>

#include "platform/scene/log.h"

namespace PlumekCore::Debugging {

namespace {
ErrorSink& Sink() {
  static ErrorSink s_sink;
  return s_sink;
}
}  // namespace

void LogError(std::string_view line) {
  if (Sink()) {
    Sink()(line);
    return;
  }
  Engine::Log::Error(std::string(line));
}

// The returned sink can be passed back in later to restore it.
ErrorSink SetErrorSink(ErrorSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace PlumekCore::Debugging
