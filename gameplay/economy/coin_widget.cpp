#include "gameplay/economy/coin_widget.h"

#include "core/utils/number_format.h"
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
  m_currentMoney->SetText(m_currencyPrefix + PlumekCore::Utils::FormatGrouped(shown) + m_currencySuffix);
}

}  // namespace PlumekGameplay
