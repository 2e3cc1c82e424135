/*
 * Decides from two flags and an idle timer whether one object is active. Touch and upgrade events
 * set the flags, and OnUpdate adds up idle time while neither flag is set and the hint is hidden.
 * Nothing here clears m_bought, so once it is true OnUpdate returns at its first test.
 */
#include "game/first_run_hint.h"

#include "platform/scene/enum_range.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

void FirstRunHint::DescribeFields(Engine::FieldList<FirstRunHint>& f) {
  f.Field("m_hint", &FirstRunHint::m_hint);
  f.Field("m_reshowSeconds", &FirstRunHint::m_reshowSeconds);
}

// Listening starts here so that a press or purchase arriving before OnFirstFrame is already in the
// flags when that method decides.
void FirstRunHint::OnCreated() {
  PlumekGameplay::TouchArea::Input.Add(this, &FirstRunHint::TouchArea_Input);
  UpgradeManager::Upgraded.Add(this, &FirstRunHint::UpgradeManager_Upgraded);
}

void FirstRunHint::OnDestroyed() {
  PlumekGameplay::TouchArea::Input.Remove(this, &FirstRunHint::TouchArea_Input);
  UpgradeManager::Upgraded.Remove(this, &FirstRunHint::UpgradeManager_Upgraded);
}

void FirstRunHint::OnFirstFrame() {
  // A player who bought anything in an earlier run has learned the game.
  if (auto upgrades = UpgradeManager::Instance())
    for (UpgradeManager::UpgradeType type : Engine::EnumValues<UpgradeManager::UpgradeType>())
      if (upgrades->GetLevel(type) > UpgradeManager::DEFAULT_LEVEL) m_bought = true;
  Show(!m_bought && !m_pressed);
}

bool FirstRunHint::Showing() const { return m_hint && m_hint->ActiveSelf(); }

void FirstRunHint::Show(bool show) {
  if (m_hint && m_hint->ActiveSelf() != show) m_hint->SetActive(show);
}

void FirstRunHint::TouchArea_Input(PlumekGameplay::TouchArea::PressType press) {
  m_pressed = press == PlumekGameplay::TouchArea::PressType::DOWN;
  // Reset on release as well as on press, and OnUpdate adds nothing while pressed, so a long hold
  // leaves no idle time behind.
  m_idle = 0.0f;
  if (m_pressed) Show(false);
}

void FirstRunHint::UpgradeManager_Upgraded(UpgradeManager::UpgradeType, int) {
  m_bought = true;
  Show(false);
}

void FirstRunHint::OnUpdate() {
  if (m_bought || m_pressed || Showing()) return;
  m_idle += Engine::Time::DeltaTime();
  if (m_idle >= m_reshowSeconds) Show(true);
}
