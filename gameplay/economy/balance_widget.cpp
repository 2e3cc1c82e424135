/*
 * Turns new targets and timed count steps into label writes, and skips those that would repeat the
 * amount already written.
 */
#include "gameplay/economy/balance_widget.h"

#include "gameplay/economy/balance_count.h"

namespace PlumekGameplay {

void BalanceWidget::SetValue(std::int64_t newValue, bool animate) { Show(m_count.Retarget(newValue, animate), !animate); }

void BalanceWidget::Show(std::int64_t shown, bool always) {
  // m_written starts empty, so the first amount is written even when it is 0.
  if (!always && m_written == shown) return;
  m_written = shown;
  Write(shown);
}

void BalanceWidget::StartCount() { StartRoutine(CountRoutine()); }

Engine::Routine BalanceWidget::CountRoutine() {
  while (true) {
    if (BalanceCount::Step(m_count, CountDivisor())) Show(m_count.Shown(), false);
    co_await Engine::WaitSeconds{CountDelay()};
  }
}

}  // namespace PlumekGameplay
