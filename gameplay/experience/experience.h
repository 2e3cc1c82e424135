#pragma once
/// An experience counter over a level table: XP is given, and crossing the current level's
/// threshold reaches the next level, at most one level per GiveXP call (the next call, even with
/// 0 XP, reaches the one after).
///
///   experience->Init(0, 0);
///   if (experience->GiveXP(120)) reward = experience->GetReward(experience->Level());
///
/// Accumulative mode keeps a running total; otherwise the count restarts in each level and the
/// excess carries over. At the last level the counter fills up to that level's threshold and
/// then takes no more XP: its progress holds at 1 and no further level is announced.

#include <memory>

#include "gameplay/experience/exp_data.h"
#include "platform/scene/component.h"

namespace PlumekGameplay {

class Experience : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<Experience>& f);

  /// Sets level and XP and derives the targets; throws IndexError unless 0 <= level < table size,
  /// and then keeps the bad level, is no longer initialised and ignores all XP until a good Init.
  void Init(int level, int currentXP);
  /// Adds XP; true when this call reached a level.
  bool GiveXP(int xp);
  /// The reward of the current level's entry (the argument is not consulted).
  int GetReward(int level) const;

  int Level() const { return m_level; }
  int CurrentXP() const { return m_currentXP; }
  int MaxLevel() const { return m_maxLevel; }
  /// Progress within the current level, 0..1 (above 1 while a level is due); 1 once the last
  /// level is full.
  float CurrentXPNormalized() const;
  bool IsInitialized() const { return m_initialized; }

  void OnCreated() override;

  // Designer data.
  std::shared_ptr<const ExpData> m_xpData;  ///< The level table (a data asset path in files).
  bool m_accumulativeXP = true;  ///< True: a running total; false: the count restarts in each level.

private:
  const ExpData& Table() const;
  bool IsFullAtTop() const;

  bool m_initialized = false;
  int m_level = 0;
  int m_currentXP = 0;
  int m_currentXPTarget = 0;
  int m_lastXPTarget = 0;
  int m_maxLevel = 0;
};

}  // namespace PlumekGameplay
