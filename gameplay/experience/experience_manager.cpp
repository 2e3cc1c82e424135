#include "gameplay/experience/experience_manager.h"

#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekGameplay {

void ExperienceManager::Init() {
  m_xp = GetComponent<Experience>();
  if (m_saveBetweenBoots) {
    const Engine::PreferencesStore& store = Engine::Application::Preferences();
    m_xp->Init(store.GetInt(CURRENT_LEVEL, 0), store.GetInt(CURRENT_XP, 0));
  }
}

void ExperienceManager::GiveXP(int xp) {
  Engine::PreferencesStore& store = Engine::Application::Preferences();
  if (m_xp->GiveXP(xp)) {
    SendLevelUpEvent(m_xp->Level(), m_xp->GetReward(m_xp->Level()));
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
