#pragma once
/// The single experience manager: gives XP to the Experience on its own scene object, announces
/// level-ups and progress, and (with m_saveBetweenBoots) keeps level and XP in the preferences
/// store under "current_level" and "current_xp".
///
///   PlumekGameplay::ExperienceManager::LevelUp.Add(this, &Hud::ExperienceManager_LevelUp);
///   PlumekGameplay::ExperienceManager::Instance()->GiveXP(25);
///
/// Every GiveXP raises XPChanged with the new progress; a level reached raises LevelUp first.

#include "core/bootstrap/scene_singleton.h"
#include "gameplay/experience/experience.h"
#include "platform/scene/event.h"

namespace PlumekGameplay {

class ExperienceManager : public PlumekCore::SceneSingleton<ExperienceManager> {
public:
  static constexpr const char* CURRENT_XP = "current_xp";
  static constexpr const char* CURRENT_LEVEL = "current_level";

  using FloatDelegate = Engine::Event<void(float)>;
  using LevelUpDelegate = Engine::Event<void(int, int)>;
  /// The new progress (CurrentXPNormalized), after every GiveXP.
  static inline Engine::StaticEvent<void(float)> XPChanged;
  /// The new level index and its reward, when a level is reached.
  static inline Engine::StaticEvent<void(int, int)> LevelUp;

  static void DescribeFields(Engine::FieldList<ExperienceManager>& f) {
    f.Field("m_saveBetweenBoots", &ExperienceManager::m_saveBetweenBoots);
  }

  /// Gives XP, announces, and stores level and XP when saving between boots.
  void GiveXP(int xp);
  static void SendXPChangedEvent(float normalizedValue);
  static void SendLevelUpEvent(int newValue, int reward);

  int Level() const { return m_xp->Level(); }
  float CurrentXPNormalized() const { return m_xp->CurrentXPNormalized(); }
  int CurrentXP() const { return m_xp->CurrentXP(); }
  int MaxLevel() const { return m_xp->MaxLevel(); }

  bool m_saveBetweenBoots = false;  ///< Keep level and XP in the preferences store across restarts.

protected:
  void Init() override;

private:
  Engine::Ref<Experience> m_xp;
};

}  // namespace PlumekGameplay
