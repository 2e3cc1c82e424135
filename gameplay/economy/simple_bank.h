#pragma once
/// The game's one money balance, kept in the save data and announced on every change.
///
///   PlumekGameplay::SimpleBank::MoneyValueChanged.Add(this, &CoinWidget::HandleMoneyEarned);
///   PlumekGameplay::SimpleBank::Instance()->AddMoney(cube.m_value);
///   if (bank->Purchase(cost)) { /* paid: hand over what was bought */ }
///
/// The balance is read once from "simple_bank_money" (bucket "BUCKET_GAMEPLAYSUBMODULE") when the
/// single instance is set up; afterwards memory is the truth and every change is written through
/// to the save data at once, then announced with the new balance. Nothing clamps the balance
/// except the ends of the 64-bit range, where a sum holds instead of wrapping round.

#include <cstdint>

#include "core/bootstrap/scene_singleton.h"
#include "platform/scene/event.h"

namespace PlumekGameplay {

class SimpleBank : public PlumekCore::SceneSingleton<SimpleBank> {
public:
  /// The save-data key of the balance.
  static constexpr const char* MONEY_KEY = "simple_bank_money";

  /// Receives the new balance in money units.
  using LongDelegate = void(std::int64_t longInteger);
  /// Raised after every change of the balance, and once by Init, with the new balance.
  static inline Engine::StaticEvent<LongDelegate> MoneyValueChanged;

  /// The current balance in money units (0 before Init).
  std::int64_t Money() const { return m_money; }

  /// Adds `money` (negative lowers the balance, possibly below zero; held at the ends of the
  /// 64-bit range), stores, announces.
  void AddMoney(std::int64_t money);
  /// Sets the balance to `money`, stores, announces.
  void OverrideMoney(std::int64_t money);
  /// Takes `cost` when the balance is at least `cost` (stored, announced) and returns true;
  /// otherwise returns false with no change and no event.
  bool Purchase(std::int64_t cost);
  /// Balance ≥ `cost`.
  bool CanAfford(std::int64_t cost) const { return m_money >= cost; }

  /// Raises MoneyValueChanged with `newValue`; nothing without subscribers.
  static void SendMoneyValueChanged(std::int64_t newValue);

protected:
  /// Reads the stored balance (0 when absent or without save data) and announces it. A stored
  /// balance that is no 64-bit integer or is negative is damaged: it reads as 0, with one error
  /// line, and the record is kept as a ".corrupt" copy.
  void Init() override;

private:
  void Store(std::int64_t money);

  std::int64_t m_money = 0;
};

}  // namespace PlumekGameplay
