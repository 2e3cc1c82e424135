#include "gameplay/economy/coin_widget.h"

#include "gameplay/economy/money_label.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/errors.h"

namespace PlumekGameplay {

void CoinWidget::OnCreated() {
  // Subscribed before the first read of the bank: if that read sets the bank up, the balance the
  // bank announces from its set-up reaches this widget too.
  SimpleBank::MoneyValueChanged.Add(this, &CoinWidget::HandleMoneyEarned);
  SetMoneyText();
  StartCount();
}

void CoinWidget::OnDestroyed() { SimpleBank::MoneyValueChanged.Remove(this, &CoinWidget::HandleMoneyEarned); }

void CoinWidget::SetMoneyText() {
  SimpleBank* bank = SimpleBank::Instance();
  if (bank == nullptr) throw Engine::MissingReferenceError("there is no bank");
  SetValue(bank->Money(), false);
}

void CoinWidget::HandleMoneyEarned(std::int64_t newAmmount) { SetValue(newAmmount, true); }

void CoinWidget::Write(std::int64_t shown) {
  ShowMoney(*m_currentMoney, m_currencyPrefix, shown, m_currencySuffix);
}

}  // namespace PlumekGameplay
