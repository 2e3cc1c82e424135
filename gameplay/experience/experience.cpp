/*
 * Tracks a level and its XP against a table of thresholds. Init sets the level and caches the
 * thresholds on either side of it; GiveXP moves those along as levels are reached, and
 * CurrentXPNormalized measures progress between them.
 */
#include "gameplay/experience/experience.h"

#include <string>

#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

void Experience::DescribeFields(Engine::FieldList<Experience>& f) {
  f.Field("m_xpData", &Experience::m_xpData);
  f.Field("m_accumulativeXP", &Experience::m_accumulativeXP);
}

const ExpData& Experience::Table() const {
  if (!m_xpData) throw Engine::MissingReferenceError("experience table of " + GetGameObject().Name() + " is none");
  return *m_xpData;
}

void Experience::OnCreated() {
  // An Init made before this callback is kept rather than reset to level 0.
  if (!m_initialized) Init(0, 0);
}

void Experience::Init(int level, int currentXP) {
  // A missing table throws here, before any state has changed.
  const ExpData& table = Table();
  const int n = static_cast<int>(table.levelData.size());
  m_level = level;
  m_currentXP = currentXP;
  m_maxLevel = n;
  if (level < 0 || level >= n) {
    // No level of the table applies: what an earlier Init set up must not go on working.
    m_currentXPTarget = 0;
    m_lastXPTarget = 0;
    m_initialized = false;
    throw Engine::IndexError("experience level " + std::to_string(level) + " outside a table of " + std::to_string(n));
  }
  m_currentXPTarget = table.levelData[static_cast<size_t>(level)].nextLevelXP;
  m_lastXPTarget = level > 0 ? table.levelData[static_cast<size_t>(level - 1)].nextLevelXP : 0;
  m_initialized = true;
}

bool Experience::IsFullAtTop() const { return m_level == m_maxLevel - 1 && m_currentXP >= m_currentXPTarget; }

bool Experience::GiveXP(int xp) {
  if (m_level < 0 || m_level >= m_maxLevel) return false;
  // The last level has no next one: it fills to its threshold and then takes no more.
  if (m_level == m_maxLevel - 1) {
    if (IsFullAtTop()) return false;
    m_currentXP += xp;
    if (m_currentXP > m_currentXPTarget) m_currentXP = m_currentXPTarget;
    return false;
  }
  m_currentXP += xp;
  // With thresholds 100, 250 and 400, giving 300 to a fresh accumulative counter stops at level 1;
  // the next call reaches level 2.
  if (m_currentXP < m_currentXPTarget) return false;
  // Must come before the target is replaced: 120 XP against 100 carries 20 over.
  if (!m_accumulativeXP) m_currentXP -= m_currentXPTarget;
  m_level += 1;
  m_lastXPTarget = m_currentXPTarget;
  m_currentXPTarget = Table().levelData[static_cast<size_t>(m_level)].nextLevelXP;
  return true;
}

// After a failed Init the kept level is out of range, and at() throws.
int Experience::GetReward(int) const { return Table().levelData.at(static_cast<size_t>(m_level)).reward; }

float Experience::CurrentXPNormalized() const {
  // Checked first because Init accepts XP beyond the last threshold, which would otherwise give
  // more than 1.
  if (IsFullAtTop()) return 1.0f;
  // Between thresholds 100 and 250, a total of 175 gives 75 / 150 = 0.5.
  if (m_accumulativeXP)
    return static_cast<float>(m_currentXP - m_lastXPTarget) / static_cast<float>(m_currentXPTarget - m_lastXPTarget);
  return static_cast<float>(m_currentXP) / static_cast<float>(m_currentXPTarget);
}

}  // namespace PlumekGameplay
