#pragma once
/// Programmer errors: a caller broke an operation's contract (a channel count of 3, pixel data of
/// the wrong size, an enumeration value outside its range). Such a call is a bug to fix, not data
/// to tolerate, so it is reported instead of being clamped quietly.
///
///   if (!ENGINE_ASSERT(channels == 1 || channels == 2, "channels " + std::to_string(channels)))
///     return nullptr;                     // reached only when a replaced handler returns
///
/// The default handler throws AssertionError (the engine's hook boundary logs it as one error line
/// naming the component and its object); tests may replace the handler to record failures. The
/// check is made in every build.

#include <functional>
#include <string>

#include "platform/scene/errors.h"

namespace Engine {

/// What the default assert handler throws.
class AssertionError : public Error {
public:
  using Error::Error;
  const char* Kind() const noexcept override { return "AssertionError"; }
};

class Assert {
public:
  /// One failed check: the condition's text, the message, and where it is in the source.
  struct Failure {
    std::string condition;
    std::string message;
    const char* file = "";
    int line = 0;
    /// "file:line: assertion `condition` failed: message".
    std::string Text() const;
  };
  using Handler = std::function<void(const Failure& failure)>;

  /// Installs `handler` for failed checks and returns the one it replaces; an empty handler
  /// restores the default, which throws AssertionError. The reset list restores it too.
  static Handler SetHandler(Handler handler);
  /// Hands a failed check to the handler (the ENGINE_ASSERT macro calls this).
  static void Fail(const char* condition, const std::string& message, const char* file, int line);
};

}  // namespace Engine

/// Checks a programmer-error condition; true when it holds. On failure the handler runs (by
/// default it throws); the expression gives false when a replaced handler returns.
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? true : (::Engine::Assert::Fail(#condition, (message), __FILE__, __LINE__), false))
