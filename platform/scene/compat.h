#pragma once
/// Stand-ins for the C++20 library parts that one of our targets lacks: the browser build compiles
/// against emscripten's libc++ 13, which has no floating-point <charconv> and keeps coroutines in
/// <experimental/coroutine>. Each gap is filled once, here; the desktop build uses the standard
/// library's own versions through the same names.
///
///   float f;
///   auto [ptr, ec] = Engine::Compat::FromChars(text.data(), text.data() + text.size(), f);
///   char buffer[32];
///   auto written = Engine::Compat::ToChars(buffer, buffer + sizeof buffer, f);  // shortest round trip
///
/// Including this header also brings std::coroutine_handle, std::suspend_always and
/// std::suspend_never on both targets.

#include <charconv>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 has the final coroutine support under its experimental name only; the compiler finds
// the traits through the std names below and uses the same templates.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define CONVEYOR_COMPAT_FLOAT_CHARCONV 1  ///< The stand-ins below replace std's floating charconv.
#else
#define CONVEYOR_COMPAT_FLOAT_CHARCONV 0
#endif

namespace Engine::Compat {

/// std::from_chars for float and double in the general format: an optional '-', digits with an
/// optional point and exponent, or inf, infinity, nan, nan(...) in any case. No leading blank, '+'
/// or hex. A value beyond the type's range (above or below) gives result_out_of_range, leaving
/// `value` as it was; no number at `first` gives invalid_argument with ptr == first.
std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value);
std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value);
/// std::to_chars for float and double: the shortest digits that read back to the same value,
/// fixed or scientific as `format` says; without a format whichever is shorter (fixed on a tie).
/// Integral values in fixed form are printed exactly. value_too_large when it does not fit.
std::to_chars_result FallbackToChars(char* first, char* last, float value);
std::to_chars_result FallbackToChars(char* first, char* last, double value);
std::to_chars_result FallbackToChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result FallbackToChars(char* first, char* last, double value, std::chars_format format);

#if CONVEYOR_COMPAT_FLOAT_CHARCONV
inline std::from_chars_result FromChars(const char* f, const char* l, float& v) { return FallbackFromChars(f, l, v); }
inline std::from_chars_result FromChars(const char* f, const char* l, double& v) { return FallbackFromChars(f, l, v); }
inline std::to_chars_result ToChars(char* f, char* l, float v) { return FallbackToChars(f, l, v); }
inline std::to_chars_result ToChars(char* f, char* l, double v) { return FallbackToChars(f, l, v); }
inline std::to_chars_result ToChars(char* f, char* l, float v, std::chars_format format) {
  return FallbackToChars(f, l, v, format);
}
inline std::to_chars_result ToChars(char* f, char* l, double v, std::chars_format format) {
  return FallbackToChars(f, l, v, format);
}
#else
inline std::from_chars_result FromChars(const char* f, const char* l, float& v) { return std::from_chars(f, l, v); }
inline std::from_chars_result FromChars(const char* f, const char* l, double& v) { return std::from_chars(f, l, v); }
inline std::to_chars_result ToChars(char* f, char* l, float v) { return std::to_chars(f, l, v); }
inline std::to_chars_result ToChars(char* f, char* l, double v) { return std::to_chars(f, l, v); }
inline std::to_chars_result ToChars(char* f, char* l, float v, std::chars_format format) {
  return std::to_chars(f, l, v, format);
}
inline std::to_chars_result ToChars(char* f, char* l, double v, std::chars_format format) {
  return std::to_chars(f, l, v, format);
}
#endif

}  // namespace Engine::Compat
