#pragma once
/// A text label showing the bank's money that counts to each new balance instead of jumping:
/// every m_valueDelay seconds of game time the shown amount moves a quarter of the remaining
/// distance (at least one unit). Text: prefix, the amount with "," between groups of three,
/// suffix ("$1,234,567").
///
/// A new balance that arrives during a count first completes the count to its old target at
/// once, then counts from there; a repeat of the balance already targeted leaves it undisturbed.

#include <cstdint>
#include <string>

#include "gameplay/economy/balance_widget.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class CoinWidget : public BalanceWidget {
public:
  /// The count-up's divisor of the remaining distance; m_valueInterpSpeed is not used for money.
  static constexpr int MONEY_DIVISOR = 4;

  Engine::Ref<Engine::Text> m_currentMoney;  ///< Where the amount is shown.
  std::string m_currencySuffix;              ///< After the number.
  std::string m_currencyPrefix;              ///< Before the number.
  int m_valueInterpSpeed = 4;                ///< Declared for designers; the money count uses MONEY_DIVISOR.
  float m_valueDelay = 0.03f;                ///< Game seconds between count steps.

  static void DescribeFields(Engine::FieldList<CoinWidget>& f) {
    f.Field("m_currentMoney", &CoinWidget::m_currentMoney);
    f.Field("m_currencySuffix", &CoinWidget::m_currencySuffix);
    f.Field("m_currencyPrefix", &CoinWidget::m_currencyPrefix);
    f.Field("m_valueInterpSpeed", &CoinWidget::m_valueInterpSpeed);
    f.Field("m_valueDelay", &CoinWidget::m_valueDelay);
  }

  /// Shows the bank's balance without counting: SetValue(SimpleBank money, false).
  /// Game seconds between two coin sounds while the balance keeps rising.
  static constexpr double COIN_GAP = 0.6;

  void SetMoneyText();
  /// Handler of SimpleBank::MoneyValueChanged: SetValue(newAmmount, true).
  void HandleMoneyEarned(std::int64_t newAmmount);

  /// Subscribes, shows the balance (setting the bank up if needed) and starts the count.
  void OnCreated() override;
  /// Stops listening to the bank.
  void OnDestroyed() override;

protected:
  int CountDivisor() const override { return MONEY_DIVISOR; }
  float CountDelay() const override { return m_valueDelay; }
  void Write(std::int64_t shown) override;

  // Game time of the last coin sound: a rise of the balance rings at most once a COIN_GAP.
  double m_lastCoinSound = -1e9;
};

}  // namespace PlumekGameplay
