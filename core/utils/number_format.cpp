#include "core/utils/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/scene/compat.h"

namespace PlumekCore::Utils {

std::string FormatGrouped(std::int64_t value) {
  // Through the unsigned magnitude, so the smallest value has a magnitude too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string FormatGeneral(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  const bool negative = std::signbit(value);
  if (value == 0.0f) return negative ? "-0" : "0";

  // The shortest round-trip digits, read off their scientific form "d.ddde±x".
  char buffer[32];
  const auto written = Engine::Compat::ToChars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits.push_back(c);
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  const int scale = exponent + 1;  // digits before the decimal point
  const int maxDigits = std::max<int>(9, static_cast<int>(digits.size()));

  std::string out = negative ? "-" : "";
  if (scale > maxDigits || scale < -3) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int shown = scale - 1;
    out += shown < 0 ? "E-" : "E+";
    const std::string expDigits = std::to_string(std::abs(shown));
    if (expDigits.size() < 2) out += '0';
    out += expDigits;
    return out;
  }
  if (scale <= 0) return out + "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
  if (static_cast<size_t>(scale) >= digits.size())
    return out + digits + std::string(static_cast<size_t>(scale) - digits.size(), '0');
  return out + digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
}

}  // namespace PlumekCore::Utils
