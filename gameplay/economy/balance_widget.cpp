#include "gameplay/economy/balance_widget.h"

#include "gameplay/economy/balance_count.h"

namespace PlumekGameplay {

void BalanceWidget::SetValue(std::int64_t newValue, bool animate) { Write(m_count.Retarget(newValue, animate)); }

void BalanceWidget::StartCount() { StartRoutine(CountRoutine()); }

Engine::Routine BalanceWidget::CountRoutine() {
  while (true) {
    if (BalanceCount::Step(m_count, CountDivisor())) Write(m_count.Shown());
    co_await Engine::WaitSeconds{CountDelay()};
  }
}

}  // namespace PlumekGameplay
