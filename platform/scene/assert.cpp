/*
 * Hands failed checks to a replaceable handler, or throws AssertionError when none is set. An
 * empty handler stands for the default.
 */
#include "platform/scene/assert.h"

#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
Assert::Handler& CurrentHandler() {
  static Assert::Handler s_handler = [] {
    // Registered once, on first use; the reset action runs later, when s_handler already exists.
    ResetList::Add([] { CurrentHandler() = nullptr; });
    return Assert::Handler{};
  }();
  return s_handler;
}
}  // namespace

std::string Assert::Failure::Text() const {
  // The file's name is enough to find the line, and keeps build paths out of logs.
  std::string name = file;
  // "a/b/c.cpp" becomes "c.cpp"; a name without a slash stays whole.
  if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  std::string text = name + ":" + std::to_string(line) + ": assertion `" + condition + "` failed";
  if (!message.empty()) text += ": " + message;
  return text;
}

Assert::Handler Assert::SetHandler(Handler handler) {
  Handler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

void Assert::Fail(const char* condition, const std::string& message, const char* file, int line) {
  Failure failure{condition, message, file, line};
  // Calls a copy, so a handler may replace itself through SetHandler while it runs.
  if (Handler handler = CurrentHandler()) {
    handler(failure);
    return;
  }
  throw AssertionError(failure.Text());
}

}  // namespace Engine
