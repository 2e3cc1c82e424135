#include "gameplay/economy/coin_widget.h"

#include "audio/audio_sound_list.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "gameplay/economy/money_label.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/time.h"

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
  SetValue(SimpleBank::Instance()->Money(), false);
}

void CoinWidget::HandleMoneyEarned(std::int64_t newAmmount) {
  // A rise starts a count-up: the coin sound tells the ear the balance grew, without ringing for
  // every cube of a burst.
  if (newAmmount > Value() && Engine::Time::GameTime() - m_lastCoinSound >= COIN_GAP) {
    m_lastCoinSound = Engine::Time::GameTime();
    if (auto* audio = PlumekCore::Umbrella::Instance().Audio(); audio != nullptr && audio->AudioSoundList() != nullptr)
      Plumek::PlayOneShotSFX(audio->AudioSoundList()->Coin);
  }
  SetValue(newAmmount, true);
}

void CoinWidget::Write(std::int64_t shown) {
  ShowMoney(*m_currentMoney, m_currencyPrefix, shown, m_currencySuffix);
}

}  // namespace PlumekGameplay
