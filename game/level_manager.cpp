/*
 * Keeps the current level manager and clamps level numbers to the records it holds.
 */
#include "game/level_manager.h"

#include <string>

#include "platform/scene/errors.h"

Engine::Ref<LevelManager> LevelManager::Instance() { return s_instance.Get(); }

// Overwrites unconditionally, so the newest manager wins.
void LevelManager::OnCreated() { s_instance.Get() = this; }

std::shared_ptr<const LevelData> LevelManager::GetCurrentLevelData(int level) const {
  if (m_levelData.empty()) throw Engine::IndexError("LevelManager has no level records");
  if (level < 0) throw Engine::IndexError("level " + std::to_string(level) + " is negative");
  // With three records, level 1 gives index 1 and level 7 gives index 2.
  size_t index = static_cast<size_t>(level) < m_levelData.size() ? static_cast<size_t>(level) : m_levelData.size() - 1;
  return m_levelData[index];
}

void LevelManager::DescribeFields(Engine::FieldList<LevelManager>& f) { f.Field("m_levelData", &LevelManager::m_levelData); }
