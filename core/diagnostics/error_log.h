#pragma once
/// Error lines of the core services.
///
///   PlumekCore::Debugging::LogError("save data: bucket \"Audio\" record is not JSON");
///
/// Every line goes to one sink: the engine log, unless a test installs another.

#include <functional>
#include <string_view>

namespace PlumekCore::Debugging {

/// Receives one complete error line, without a trailing newline.
using ErrorSink = std::function<void(std::string_view line)>;

/// Writes one error line to the current sink.
void LogError(std::string_view line);

/// Replaces the sink; an empty function restores the engine log. Returns the previous sink.
ErrorSink SetErrorSink(ErrorSink sink);

}  // namespace PlumekCore::Debugging
