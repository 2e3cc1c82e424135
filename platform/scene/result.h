#pragma once
/// The one result type of the project: a value or the text of what went wrong.
///
/// Every operation that reads data from outside the program (asset files, save records, command
/// lines, scripts) returns a `Result<T>`; `Status` is its form without a value.
///
///   Engine::Result<LevelData> ReadLevel(const std::string& path) {
///     if (path.empty()) return Engine::Fail("no path given");
///     LevelData level;
///     level.path = path;
///     return level;                                // success
///   }
///
///   auto level = ReadLevel("Levels/Level1");
///   if (!level) { Engine::Log::Error(level.Error()); return; }
///   Use(*level);                                   // or level.Value()
///
/// Reading the value of a failed result is a programmer error and throws std::logic_error.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

/// A failure on its way into a `Result` of any type: `return Engine::Fail("what went wrong");`.
struct [[nodiscard]] Failure {
  std::string message;
};

/// Makes a failure with the given message.
inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

/// A value of type T, or the message of why there is none.
template <class T>
class [[nodiscard]] Result {
public:
  Result(T value) : m_value(std::move(value)) {}
  Result(Failure failure) : m_error(std::move(failure.message)) {
    if (m_error.empty()) m_error = "unknown error";
  }

  static Result Ok(T value) { return Result(std::move(value)); }
  static Result Fail(std::string message) { return Result(Failure{std::move(message)}); }

  /// True when the result holds a value.
  bool IsOk() const { return m_value.has_value(); }
  explicit operator bool() const { return IsOk(); }

  /// The value; throws std::logic_error when the result failed.
  const T& Value() const& { return Checked(); }
  T& Value() & { return Checked(); }
  T&& Value() && { return std::move(Checked()); }
  /// The value, or `fallback` when the result failed.
  T ValueOr(T fallback) const& { return IsOk() ? *m_value : std::move(fallback); }

  const T& operator*() const& { return Checked(); }
  T& operator*() & { return Checked(); }
  const T* operator->() const { return &Checked(); }
  T* operator->() { return &Checked(); }

  /// What went wrong; empty when the result holds a value.
  const std::string& Error() const { return m_error; }

  /// The failure, to hand on as the result of a caller with another value type.
  Failure AsFailure() const { return Failure{m_error}; }

private:
  T& Checked() {
    if (!m_value) throw std::logic_error("value of a failed result read: " + m_error);
    return *m_value;
  }
  const T& Checked() const {
    if (!m_value) throw std::logic_error("value of a failed result read: " + m_error);
    return *m_value;
  }

  std::optional<T> m_value;
  std::string m_error;
};

/// Success or the message of a failure, for operations without a value.
template <>
class [[nodiscard]] Result<void> {
public:
  Result() = default;
  Result(Failure failure) : m_ok(false), m_error(std::move(failure.message)) {
    if (m_error.empty()) m_error = "unknown error";
  }

  static Result Ok() { return Result(); }
  static Result Fail(std::string message) { return Result(Failure{std::move(message)}); }

  bool IsOk() const { return m_ok; }
  explicit operator bool() const { return m_ok; }
  /// What went wrong; empty on success.
  const std::string& Error() const { return m_error; }
  Failure AsFailure() const { return Failure{m_error}; }

private:
  bool m_ok = true;
  std::string m_error;
};

}  // namespace Engine
