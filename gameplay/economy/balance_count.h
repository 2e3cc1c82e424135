#pragma once
/// The count-up rule the balance widgets share: each pass moves the shown value a fraction of the
/// remaining distance toward the target, at least one unit, never past it.

#include <cstdint>

#include "gameplay/utilities/count_up.h"

namespace PlumekGameplay::BalanceCount {

/// The next shown value: shown + (target − shown) / divisor in integer division toward zero, or
/// one unit toward the target when that step is 0 (a divisor of 0 included). A negative divisor
/// would step away from the target for ever; it moves one unit toward it instead. Exact over the
/// whole 64-bit range.
inline std::int64_t Next(std::int64_t shown, std::int64_t target, int divisor) {
  const __int128 diff = static_cast<__int128>(target) - shown;
  if (diff == 0) return shown;
  __int128 step = divisor == 0 ? 0 : diff / divisor;
  if (step == 0 || (step < 0) != (diff < 0)) step = diff > 0 ? 1 : -1;
  return static_cast<std::int64_t>(shown + step);
}

/// One pass of a balance count: moves the shown value one Next step toward the target. True when
/// the shown value changed (the label wants writing), false when it already stood at the target.
inline bool Step(CountUp<std::int64_t>& count, int divisor) {
  if (count.Shown() == count.Target()) return false;
  count.Show(Next(count.Shown(), count.Target(), divisor));
  return true;
}

}  // namespace PlumekGameplay::BalanceCount
