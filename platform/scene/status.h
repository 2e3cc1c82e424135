#pragma once
/// Result of an operation that can fail with a message.

#include <string>

namespace Engine {

struct [[nodiscard]] Status {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
  static Status Ok() { return {}; }
  static Status Fail(std::string message) { return {false, std::move(message)}; }
};

}  // namespace Engine
