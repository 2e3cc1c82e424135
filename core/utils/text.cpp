/*
 * Reads signed decimal integers strictly and wraps text in quotes, without locale or exceptions
 * for malformed numbers.
 */
#include "core/utils/text.h"

namespace PlumekCore::Utils {

bool ParseDecimalInt64(std::string_view text, std::int64_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Rejects both empty text and a lone sign.
  if (i == text.size()) return false;
  // The magnitude is gathered unsigned so that the most negative value fits.
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    const unsigned digit = static_cast<unsigned>(c - '0');
    // Tests magnitude * 10 + digit > limit without overflowing: after 922337203685477580, a
    // positive number may end in 7 but not in 8.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  // Negating while still unsigned avoids signed overflow at 2^63.
  out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  out.append(text);
  out.push_back('"');
  return out;
}

}  // namespace PlumekCore::Utils
