#pragma once
/// A value or a failure message, for operations that read data from outside the program.

#include <string>
#include <utility>

namespace PlumekCore::Utils {

template <class T>
struct [[nodiscard]] Result {
  T value{};          ///< Meaningful only when ok.
  std::string error;  ///< What went wrong; empty when ok.
  bool ok = true;

  explicit operator bool() const { return ok; }
  static Result Ok(T value) { return {std::move(value), {}, true}; }
  static Result Fail(std::string message) { return {T{}, std::move(message), false}; }
};

}  // namespace PlumekCore::Utils
