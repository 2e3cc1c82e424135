#pragma once
/// What the balance labels share: a target and a shown amount that counts toward it, one
/// BalanceCount step every CountDelay() game seconds, each written to the label as it changes.
///
/// A new target that arrives during a count first completes the count to its old target at
/// once, then counts from there; a repeat of the target already set leaves it undisturbed.

#include <cstdint>
#include <optional>

#include "gameplay/utilities/count_up.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace PlumekGameplay {

class BalanceWidget : public Engine::Component {
public:
  /// Sets a new target. Without `animate` it is shown at once and the label written; with it the
  /// count goes on toward it (from the previous target when the target changed), and the label is
  /// written when the amount shown changed (a burst of earnings raises many targets a frame).
  void SetValue(std::int64_t newValue, bool animate);

  /// The target: the latest balance.
  std::int64_t Value() const { return m_count.Target(); }
  /// The amount shown now.
  std::int64_t FollowValue() const { return m_count.Shown(); }

protected:
  /// Starts the count; called once the first balance is shown.
  void StartCount();
  /// Divisor of the remaining distance per step (see BalanceCount::Next).
  virtual int CountDivisor() const = 0;
  /// Game seconds between steps.
  virtual float CountDelay() const = 0;
  /// Writes `shown` into the label.
  virtual void Write(std::int64_t shown) = 0;

private:
  Engine::Routine CountRoutine();
  void Show(std::int64_t shown, bool always);

  CountUp<std::int64_t> m_count;
  std::optional<std::int64_t> m_written;  // the amount last written into the label
};

}  // namespace PlumekGameplay
