#include "gameplay/economy/simple_bank.h"

#include "core/umbrella/plumek.h"
#include "gameplay/economy/balance_math.h"

namespace PlumekGameplay {

void SimpleBank::Init() {
  m_money = Plumek::GetLong(MONEY_KEY, 0);
  // Nothing the bank does ends below zero (a purchase checks first), so a negative stored balance
  // was written by something else; taken as it is, every price would look affordable to nobody
  // and the first earning would be swallowed by the debt.
  if (m_money < 0) {
    Plumek::ReportDamagedValue(MONEY_KEY, "a negative balance " + std::to_string(m_money), "0");
    m_money = 0;
  }
  SendMoneyValueChanged(m_money);
}

void SimpleBank::AddMoney(std::int64_t money) { Store(BalanceMath::Add(m_money, money)); }

void SimpleBank::OverrideMoney(std::int64_t money) { Store(money); }

bool SimpleBank::Purchase(std::int64_t cost) {
  if (m_money < cost) return false;
  Store(BalanceMath::Subtract(m_money, cost));
  return true;
}

void SimpleBank::SendMoneyValueChanged(std::int64_t newValue) { MoneyValueChanged.Raise(newValue); }

// Store first, event last: a subscriber that reads the bank from inside the event sees the new
// balance, and the saved value never lags what was announced.
void SimpleBank::Store(std::int64_t money) {
  Plumek::SetLong(MONEY_KEY, money);
  m_money = money;
  SendMoneyValueChanged(money);
}

}  // namespace PlumekGameplay
