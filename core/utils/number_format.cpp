/*
 * Turns whole numbers and floats into display text by editing decimal digit strings. FormatGrouped
 * and FormatAbbreviated both work on an unsigned magnitude and write the sign first;
 * AbbreviatedForms calls the latter with shrinking precision and keeps the distinct results.
 * FormatGeneral takes the digits and exponent from a scientific text and places the point itself.
 * No mutable state is shared, so calls may come in any order.
 */
#include "core/utils/number_format.h"

#include <algorithm>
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
    // A comma goes in when the digits still to come form whole groups of three: "1234567" gets one
    // at i = 1 (6 left) and at i = 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string FormatAbbreviated(std::int64_t value, int digits) {
  static const char* const s_suffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi"};
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  int group = 0;
  // Stopping at group 6 keeps unit at 10^18, which fits 64 bits, and keeps the suffix index in
  // range.
  std::uint64_t unit = 1;
  while (group < 6 && magnitude / unit >= 1000) unit *= 1000, ++group;
  const std::uint64_t whole = magnitude / unit;
  std::string out = value < 0 ? "-" : "";
  out += std::to_string(whole);
  // The whole part uses up the digit budget first: 1310455 has whole 1 and 2 decimals left, 123456
  // has whole 123 and none.
  const int decimals = std::max(0, std::min(3, digits) - static_cast<int>(std::to_string(whole).size()));
  if (group > 0 && decimals > 0) {
    // The fraction's leading digits, cut toward zero, without trailing zeros.
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    std::uint64_t fraction = (magnitude % unit) / (unit / scale);
    std::string text = std::to_string(fraction);
    // Puts back zeros lost in the number: 1050000 gives fraction 5, padded to "05", so the text is
    // "1.05M" and not "1.5M".
    text.insert(0, static_cast<size_t>(decimals) - text.size(), '0');
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty()) out += "." + text;
  }
  return out + s_suffixes[group];
}

std::vector<std::string> AbbreviatedForms(std::int64_t value) {
  std::vector<std::string> forms;
  if (value > -1000 && value < 1000) return forms;
  for (int digits = 3; digits >= 1; --digits) {
    std::string form = FormatAbbreviated(value, digits);
    // Comparing with the last form is enough, as equal forms come one after another: 4200000000
    // gives "4.2B", "4.2B", "4B".
    if (forms.empty() || forms.back() != form) forms.push_back(std::move(form));
  }
  return forms;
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
  // The string copy supplies the terminating null that atoi needs and the view into buffer lacks.
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  const int scale = exponent + 1;  // digits before the decimal point
  const int maxDigits = std::max<int>(9, static_cast<int>(digits.size()));

  std::string out = negative ? "-" : "";
  // 0.0001 has scale -3 and stays positional; 0.00001 has scale -4 and turns scientific.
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
  // Zeros fill the places up to the point: 1e8 has the single digit "1" and scale 9, so eight
  // zeros follow.
  if (static_cast<size_t>(scale) >= digits.size())
    return out + digits + std::string(static_cast<size_t>(scale) - digits.size(), '0');
  return out + digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
}

}  // namespace PlumekCore::Utils
