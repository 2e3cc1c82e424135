#include "core/diagnostics/error_log.h"

#include <cstdio>
#include <string>
#include <utility>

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
  std::string text = "error: ";
  text.append(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

ErrorSink SetErrorSink(ErrorSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace PlumekCore::Debugging
