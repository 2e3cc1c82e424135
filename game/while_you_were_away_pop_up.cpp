#include "game/while_you_were_away_pop_up.h"

#include <cmath>
#include <limits>

#include "audio/audio_sound_list.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "game/upgrade_manager.h"
#include "gameplay/economy/money_label.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/field_refs.h"

namespace {


}  // namespace

void WhileYouWereAwayPopUp::DescribeFields(Engine::FieldList<WhileYouWereAwayPopUp>& f) {
  f.Field("m_amountUI", &WhileYouWereAwayPopUp::m_amountUI);
}

std::int64_t WhileYouWereAwayPopUp::PaidAmount(float amount) {
  // The default rounding mode of the floating-point environment rounds halves to even.
  const double nearest = std::nearbyint(static_cast<double>(amount));
  if (std::isnan(nearest)) return 0;
  // Beyond the balance's range a conversion would wrap; the largest balance is the honest answer.
  if (nearest >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (nearest <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(nearest);
}

void WhileYouWereAwayPopUp::Configure(int time) {
  const int minutes = time / 60;
  m_amount = UpgradeManager::Instance()->GetBenefit(UpgradeManager::UpgradeType::OFFLINE) * static_cast<float>(minutes);
  // The label shows the whole units that collecting pays: rounding a half up for the label but to
  // even for the payment would promise $3 and pay $2.
  PlumekGameplay::ShowMoney(*m_amountUI, "$", PaidAmount(m_amount), "");
  if (auto* audio = PlumekCore::Umbrella::Instance().Audio(); audio != nullptr && audio->AudioSoundList() != nullptr)
    Plumek::PlaySFX(audio->AudioSoundList()->PopUp);
}

void WhileYouWereAwayPopUp::OnCollectPressed() {
  // The collect control stays live during the closing animation; one collection pays once.
  if (m_collected || IsClosing()) return;
  m_collected = true;
  PlumekGameplay::SimpleBank::Instance()->AddMoney(PaidAmount(m_amount));
  Close();
}
