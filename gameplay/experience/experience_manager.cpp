/*
 * Hands XP to the Experience component on the same scene object, which holds the numbers, and
 * reports the outcome through static events. Init has to run first, because every other instance
 * method goes through the m_xp it fills. With saving on, Init also seeds that component from the
 * store, with 0 for a value that is not there.
 */
#include "gameplay/experience/experience_manager.h"

#include "core/extensions/preferences_extension.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekGameplay {

void ExperienceManager::Init() {
  m_xp = GetComponent<Experience>();
  if (m_saveBetweenBoots) {
    // A value of another kind reads as none, with one error line naming it.
    m_xp->Init(PreferencesExtension::GetCheckedInt(CURRENT_LEVEL).value_or(0),
               PreferencesExtension::GetCheckedInt(CURRENT_XP).value_or(0));
  }
}

void ExperienceManager::GiveXP(int xp) {
  Engine::PreferencesStore& store = Engine::Application::Preferences();
  if (m_xp->GiveXP(xp)) {
    SendLevelUpEvent(m_xp->Level(), m_xp->GetReward(m_xp->Level()));
    // The level is written only when one was reached, whereas the XP below is written on every
    // call.
    if (m_saveBetweenBoots) store.SetInt(CURRENT_LEVEL, m_xp->Level());
  }
  SendXPChangedEvent(m_xp->CurrentXPNormalized());
  if (m_saveBetweenBoots) store.SetInt(CURRENT_XP, m_xp->CurrentXP());
}

void ExperienceManager::SendXPChangedEvent(float normalizedValue) {
  if (XPChanged.Count() > 0) XPChanged.Raise(normalizedValue);
}

void ExperienceManager::SendLevelUpEvent(int newValue, int reward) {
  if (LevelUp.Count() > 0) LevelUp.Raise(newValue, reward);
}

}  // namespace PlumekGameplay
