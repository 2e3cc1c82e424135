#pragma once
/// Balance arithmetic that stays defined at the ends of the 64-bit range.

#include <cstdint>
#include <limits>

namespace PlumekGameplay::BalanceMath {

/// balance + amount, held at the largest or smallest balance instead of wrapping round.
inline std::int64_t Add(std::int64_t balance, std::int64_t amount) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(balance, amount, &sum)) return sum;
  return amount > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

/// balance − amount, held at the ends of the range like Add.
inline std::int64_t Subtract(std::int64_t balance, std::int64_t amount) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(balance, amount, &difference)) return difference;
  return amount < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace PlumekGameplay::BalanceMath
