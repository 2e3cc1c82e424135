#include "game/upgrade_button.h"

#include "audio/audio_sound_list.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/number_format.h"
#include "gameplay/economy/money_label.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/field_refs.h"
#include "platform/scene/game_object.h"

namespace {

// A manager that is not there fails the operation like any missing reference (the engine logs
// it at the hook's boundary) instead of being read through a null pointer.
UpgradeManager& TheUpgradeManager() { return Engine::Ref<UpgradeManager>(UpgradeManager::Instance()).Checked(); }
}  // namespace

void UpgradeButton::DescribeFields(Engine::FieldList<UpgradeButton>& f) {
  f.Field("m_type", &UpgradeButton::m_type);
  f.Field("m_cost", &UpgradeButton::m_cost);
  f.Field("m_level", &UpgradeButton::m_level);
  f.Field("m_greyedOut", &UpgradeButton::m_greyedOut);
}

void UpgradeButton::OnCreated() {
  UpgradeManager::Upgraded.Add(this, &UpgradeButton::HandleUpgrade);
  PlumekGameplay::SimpleBank::MoneyValueChanged.Add(this, &UpgradeButton::SimpleBank_MoneyValueChanged);
  m_animator = GetComponent<Engine::Animator>();
}

void UpgradeButton::OnDestroyed() {
  UpgradeManager::Upgraded.Remove(this, &UpgradeButton::HandleUpgrade);
  PlumekGameplay::SimpleBank::MoneyValueChanged.Remove(this, &UpgradeButton::SimpleBank_MoneyValueChanged);
}

void UpgradeButton::OnFirstFrame() { Config(); }

void UpgradeButton::HandleUpgrade(UpgradeManager::UpgradeType, int) { Config(); }

void UpgradeButton::SimpleBank_MoneyValueChanged(std::int64_t) { Config(); }

bool UpgradeButton::CanAfford() const { return TheUpgradeManager().CanAfford(m_type); }

void UpgradeButton::Config() {
  // The bank announces its stored balance when it is first set up, which may come before the
  // scene's upgrade manager exists; the first frame refreshes the button in any case.
  UpgradeManager* manager = UpgradeManager::Instance();
  if (manager == nullptr) return;

  const bool affordable = CanAfford();
  m_greyedOut->SetActive(!affordable);
  m_animator->Play(affordable ? STATE_PUSH_ME : STATE_IDLE);

  // At the maximum there is no next level to price; a price is grouped like the balance beside
  // it ("$2,150"), so a price and the money read alike.
  if (manager->IsMaxLevel(m_type)) m_cost->SetText(std::string(MAX_LEVEL_TEXT));
  else PlumekGameplay::ShowMoney(*m_cost, "$", manager->GetCost(m_type), "");
  switch (m_type) {
    case UpgradeManager::UpgradeType::SIZE:
    case UpgradeManager::UpgradeType::FIRE_RATIO:
      m_level->SetText("Level: " + std::to_string(manager->GetLevel(m_type) + 1));
      break;
    case UpgradeManager::UpgradeType::OFFLINE:
      m_level->SetText("$ " + PlumekCore::Utils::FormatGeneral(manager->GetBenefit(m_type)) + " Per Minute");
      break;
  }
}

void UpgradeButton::OnButtonPress() {
  if (auto* haptics = PlumekCore::Umbrella::Instance().Haptics())
    haptics->Trigger(PlumekHaptics::Haptics::HapticType::LIGHT);
  if (!CanAfford()) return;
  TheUpgradeManager().Upgrade(m_type);
  if (auto* audio = PlumekCore::Umbrella::Instance().Audio(); audio != nullptr && audio->AudioSoundList() != nullptr)
    Plumek::PlaySFX(audio->AudioSoundList()->Upgrade, 0, true, false, {}, 3, 1.0f);
}
