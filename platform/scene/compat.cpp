#include "platform/scene/compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Engine::Compat {

namespace {

template <class F>
struct Kind;
template <>
struct Kind<float> {
  static constexpr int MAX_DIGITS = 9;  // always enough to read back the same float
  static float Parse(const char* text, char** end) { return std::strtof(text, end); }
};
template <>
struct Kind<double> {
  static constexpr int MAX_DIGITS = 17;
  static double Parse(const char* text, char** end) { return std::strtod(text, end); }
};

// ---------------------------------------------------------------------------------------------
// Reading

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool MatchesWord(const char* p, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return false;
  return true;
}

// Length of the longest prefix of [first, last) in from_chars' general format; 0 when none.
size_t NumberLength(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (MatchesWord(p, last, "infinity")) return static_cast<size_t>(p + 8 - first);
  if (MatchesWord(p, last, "inf")) return static_cast<size_t>(p + 3 - first);
  if (MatchesWord(p, last, "nan")) {
    p += 3;
    // "nan(" digits, letters and '_' ")" belongs to the token only when it closes.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    return static_cast<size_t>(p - first);
  }
  const char* digitsStart = p;
  while (p != last && IsDigit(*p)) ++p;
  bool anyDigit = p != digitsStart;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && IsDigit(*p)) ++p;
    anyDigit = anyDigit || p != fraction;
  }
  if (!anyDigit) return 0;
  // The exponent counts only with at least one digit after it.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return static_cast<size_t>(p - first);
}

template <class F>
std::from_chars_result FromCharsOf(const char* first, const char* last, F& value) {
  const size_t length = NumberLength(first, last);
  if (length == 0) return {first, std::errc::invalid_argument};
  const std::string token(first, length);  // strto* needs the terminating zero
  errno = 0;
  char* end = nullptr;
  const F parsed = Kind<F>::Parse(token.c_str(), &end);
  // Too large, or too small for even the smallest subnormal: out of range. A subnormal result
  // (also flagged ERANGE by the C library) is a value like any other.
  if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {first + length, std::errc::result_out_of_range};
  value = parsed;
  return {first + length, std::errc()};
}

// ---------------------------------------------------------------------------------------------
// Writing

// A positive finite value as its shortest decimal digits d1 d2 ... dn and the power of ten of d1.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Split(const char* text) {  // "d.ddde+x" as printf writes it
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits.push_back(*p);
  d.exponent = std::atoi(p + 1);
  return d;
}

template <class F>
bool ReadsBack(const Decimal& d, F value) {
  const std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
  return Kind<F>::Parse(text.c_str(), nullptr) == value;
}

// The same number of digits one unit in the last place up or down; false when that changes the
// number of digits (those were tried at the other length).
bool Step(Decimal& d, int delta) {
  std::string& s = d.digits;
  int i = static_cast<int>(s.size()) - 1;
  if (delta > 0) {
    for (; i >= 0 && s[static_cast<size_t>(i)] == '9'; --i) s[static_cast<size_t>(i)] = '0';
    if (i < 0) return false;
    ++s[static_cast<size_t>(i)];
  } else {
    for (; i >= 0 && s[static_cast<size_t>(i)] == '0'; --i) s[static_cast<size_t>(i)] = '9';
    if (i < 0 || (i == 0 && s[0] == '1')) return false;
    --s[static_cast<size_t>(i)];
  }
  return true;
}

// The fewest digits that read back as `value`, nearest to it among those. printf's correctly
// rounded digits are nearest; at a power of two the interval that reads back is narrower below
// the value than above, so the rounded digits can miss it while their upper neighbour hits it.
template <class F>
Decimal Shortest(F value) {
  char buffer[64];
  for (int precision = 1;; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    const Decimal rounded = Split(buffer);
    if (precision >= Kind<F>::MAX_DIGITS || ReadsBack(rounded, value)) return rounded;
    for (int delta : {1, -1}) {
      Decimal neighbour = rounded;
      if (Step(neighbour, delta) && ReadsBack(neighbour, value)) return neighbour;
    }
  }
}

std::string Scientific(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int e = d.exponent;
  out += e < 0 ? "e-" : "e+";
  const int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

template <class F>
std::string Fixed(const Decimal& d, F value) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent >= count - 1) {
    // An integral value: its exact digits, as the standard library prints them.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
    return buffer;
  }
  if (d.exponent >= 0) {
    const size_t whole = static_cast<size_t>(d.exponent) + 1;
    return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
  }
  return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

enum class Style { SHORTEST, FIXED, SCIENTIFIC, GENERAL };

template <class F>
std::to_chars_result ToCharsOf(char* first, char* last, F value, Style style) {
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Put(first, last, sign + "nan");
  if (std::isinf(value)) return Put(first, last, sign + "inf");
  if (value == 0) {
    return Put(first, last, sign + (style == Style::SCIENTIFIC ? "0e+00" : "0"));
  }
  const F magnitude = std::fabs(value);
  const Decimal d = Shortest(magnitude);
  switch (style) {
    case Style::FIXED: return Put(first, last, sign + Fixed(d, magnitude));
    case Style::SCIENTIFIC: return Put(first, last, sign + Scientific(d));
    case Style::GENERAL: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(d.digits.size()), static_cast<double>(magnitude));
      return Put(first, last, sign + buffer);
    }
    case Style::SHORTEST: {
      const std::string fixed = Fixed(d, magnitude);
      const std::string scientific = Scientific(d);
      return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
    }
  }
  return {last, std::errc::invalid_argument};
}

Style StyleOf(std::chars_format format) {
  if (format == std::chars_format::fixed) return Style::FIXED;
  if (format == std::chars_format::scientific) return Style::SCIENTIFIC;
  return Style::GENERAL;
}

}  // namespace

std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value) {
  return FromCharsOf(first, last, value);
}
std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value) {
  return FromCharsOf(first, last, value);
}
std::to_chars_result FallbackToChars(char* first, char* last, float value) {
  return ToCharsOf(first, last, value, Style::SHORTEST);
}
std::to_chars_result FallbackToChars(char* first, char* last, double value) {
  return ToCharsOf(first, last, value, Style::SHORTEST);
}
std::to_chars_result FallbackToChars(char* first, char* last, float value, std::chars_format format) {
  return ToCharsOf(first, last, value, StyleOf(format));
}
std::to_chars_result FallbackToChars(char* first, char* last, double value, std::chars_format format) {
  return ToCharsOf(first, last, value, StyleOf(format));
}

}  // namespace Engine::Compat
