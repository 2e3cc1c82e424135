/*
 * Keeps an upgrade button in step with the bank and the upgrade manager, and buys the upgrade when
 * pressed. The first frame, purchases and balance changes all lead to Config, which re-reads the
 * state instead of relying on event arguments. Config sets the overlay, animation and progress bar
 * on each call, but rewrites the texts only when the shown values differ. The progress bar is
 * built in code when the designer supplied none.
 */
#include "game/upgrade_button.h"

#include <algorithm>

#include "audio/audio_sound_list.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "core/utils/number_format.h"
#include "gameplay/economy/money_label.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/field_refs.h"
#include "platform/scene/game_object.h"

void UpgradeButton::DescribeFields(Engine::FieldList<UpgradeButton>& f) {
  f.Field("m_type", &UpgradeButton::m_type);
  f.Field("m_cost", &UpgradeButton::m_cost);
  f.Field("m_level", &UpgradeButton::m_level);
  f.Field("m_greyedOut", &UpgradeButton::m_greyedOut);
  f.Field("m_progressFill", &UpgradeButton::m_progressFill);
}

void UpgradeButton::OnCreated() {
  UpgradeManager::Upgraded.Add(this, &UpgradeButton::HandleUpgrade);
  PlumekGameplay::SimpleBank::MoneyValueChanged.Add(this, &UpgradeButton::SimpleBank_MoneyValueChanged);
  m_animator = GetComponent<Engine::Animator>();
}

// Runs on each Config but builds at most once: a bar from the designer or from an earlier call
// ends it at the first line. The bar is a child of the greyed-out overlay, so it is visible only
// while the upgrade is too expensive.
void UpgradeButton::MakeProgressFill() {
  if (m_progressFill || !m_greyedOut) return;
  {
    // A track and its fill along the overlay's top edge, inset from its sides, clear of the labels.
    auto track = Engine::GameObject::Create("ProgressTrack", &m_greyedOut->GetTransform());
    auto trackRect = track->AddComponent<Engine::RectTransform>();
    trackRect->m_anchorMin = {0.0f, 1.0f};
    trackRect->m_anchorMax = {1.0f, 1.0f};
    trackRect->m_pivot = {0.5f, 1.0f};
    // The anchors span the parent's width, so the size is relative there: 16 units narrower, 8 on
    // each side. Vertically the anchors coincide, so 8 is the actual height.
    trackRect->m_sizeDelta = {-16.0f, 8.0f};
    trackRect->SetAnchoredPosition({0.0f, -5.0f});
    auto trackImage = track->AddComponent<Engine::Image>();
    trackImage->m_color = Engine::Color{0.0f, 0.0f, 0.0f, 0.45f};
    // Neither image takes pointer hits, so the bar does not catch presses meant for the button.
    trackImage->m_raycastTarget = false;
    auto fill = Engine::GameObject::Create("ProgressFill", &track->GetTransform());
    auto fillRect = fill->AddComponent<Engine::RectTransform>();
    fillRect->m_anchorMin = {0.0f, 0.0f};
    fillRect->m_anchorMax = {1.0f, 1.0f};
    // Anchors at opposite corners with no extra size make the fill cover the whole track; the fill
    // amount then decides how much of it is drawn.
    fillRect->m_sizeDelta = {0.0f, 0.0f};
    auto fillImage = fill->AddComponent<Engine::Image>();
    fillImage->m_color = Engine::Color{1.0f, 0.84f, 0.29f, 0.95f};
    fillImage->m_raycastTarget = false;
    fillImage->m_type = Engine::Image::Type::FILLED;
    fillImage->m_fillMethod = Engine::Image::FillMethod::HORIZONTAL;
    fillImage->m_fillOrigin = 0;
    fillImage->SetFillAmount(0.0f);
    // Storing the image gives Config something to update and stops a second bar from being built.
    m_progressFill = fillImage;
  }
}

float UpgradeButton::Progress() const {
  auto manager = UpgradeManager::Instance();
  auto bank = PlumekGameplay::SimpleBank::Instance();
  if (manager == nullptr || bank == nullptr) return 0.0f;
  const std::int64_t price = manager->GetCost(m_type);
  // A price of 0 or less counts as reached, which also keeps zero out of the division.
  if (price <= 0) return 1.0f;
  // Dividing as double keeps large balances more exact than float would. 500 of 2000 gives 0.25,
  // and a balance above the price is held at 1.
  return std::clamp(static_cast<float>(static_cast<double>(bank->Money()) / static_cast<double>(price)), 0.0f, 1.0f);
}

void UpgradeButton::OnDestroyed() {
  UpgradeManager::Upgraded.Remove(this, &UpgradeButton::HandleUpgrade);
  PlumekGameplay::SimpleBank::MoneyValueChanged.Remove(this, &UpgradeButton::SimpleBank_MoneyValueChanged);
}

void UpgradeButton::OnFirstFrame() { Config(); }

// The event may concern another upgrade type; refreshing anyway is harmless, because Config reads
// this button's own type.
void UpgradeButton::HandleUpgrade(UpgradeManager::UpgradeType, int) { Config(); }

void UpgradeButton::SimpleBank_MoneyValueChanged(std::int64_t) { Config(); }

bool UpgradeButton::CanAfford() const { return UpgradeManager::Instance()->CanAfford(m_type); }

void UpgradeButton::Config() {
  // The bank announces its stored balance when it is first set up, which may come before the
  // scene's upgrade manager exists; the first frame refreshes the button in any case.
  auto manager = UpgradeManager::Instance();
  if (manager == nullptr) return;

  const bool affordable = CanAfford();
  m_greyedOut->SetActive(!affordable);
  m_animator->Play(affordable ? STATE_PUSH_ME : STATE_IDLE);
  MakeProgressFill();
  if (m_progressFill) m_progressFill->SetFillAmount(affordable ? 1.0f : Progress());

  const bool max = manager->IsMaxLevel(m_type);
  // Values that are not displayed are set to 0, the price at the maximum level and the benefit for
  // types other than OFFLINE, so they cannot cause a needless text update.
  const Shown shown{max, max ? 0 : manager->GetCost(m_type), manager->GetLevel(m_type),
                    m_type == UpgradeManager::UpgradeType::OFFLINE ? manager->GetBenefit(m_type) : 0.0f};
  // Balance changes can be frequent while price and level stay the same; returning here skips the
  // formatting. Anything that depends on the balance must be updated above this line.
  if (m_shown == shown) return;
  m_shown = shown;
  // At the maximum there is no next level to price; a price is grouped like the balance beside
  // it ("$2,150"), so a price and the money read alike.
  if (max) m_cost->SetText(std::string(MAX_LEVEL_TEXT));
  else PlumekGameplay::ShowMoney(*m_cost, "$", shown.price, "");
  switch (m_type) {
    case UpgradeManager::UpgradeType::SIZE:
    case UpgradeManager::UpgradeType::FIRE_RATIO:
      // Levels count from 0 internally and from 1 on the label, so level 0 reads "Level: 1".
      m_level->SetText("Level: " + std::to_string(shown.level + 1));
      break;
    case UpgradeManager::UpgradeType::OFFLINE:
      m_level->SetText("$ " + PlumekCore::Utils::FormatGeneral(shown.benefit) + " Per Minute");
      break;
  }
}

void UpgradeButton::OnButtonPress() {
  // Triggered before the price check, so a press that buys nothing is still felt.
  if (auto* haptics = PlumekCore::Umbrella::Instance().Haptics())
    haptics->Trigger(PlumekHaptics::Haptics::HapticType::LIGHT);
  // Checked again at the press itself; the greyed-out look alone does not prevent a purchase.
  if (!CanAfford()) return;
  UpgradeManager::Instance()->Upgrade(m_type);
  // The purchase is already made here, so missing audio only costs the sounds.
  if (auto* audio = PlumekCore::Umbrella::Instance().Audio(); audio != nullptr && audio->AudioSoundList() != nullptr) {
    Plumek::PlaySFX(audio->AudioSoundList()->Upgrade, 0, true, false, {}, 3, 1.0f);
    // Over the upgrade sound: a bright confirmation, or for a new object on the belt the record fanfare.
    const bool newObject = m_type == UpgradeManager::UpgradeType::SIZE;
    Plumek::PlayOneShotSFX(newObject ? audio->AudioSoundList()->NewRecord : audio->AudioSoundList()->ButtonPositive);
  }
}
