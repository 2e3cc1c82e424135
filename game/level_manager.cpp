#include "game/level_manager.h"

#include <string>

#include "platform/scene/errors.h"
#include "platform/scene/reset_list.h"

Engine::Ref<LevelManager>& LevelManager::InstanceRef() {
  static Engine::Ref<LevelManager> s_instance = [] {
    Engine::ResetList::Add([] { s_instance = nullptr; });
    return Engine::Ref<LevelManager>();
  }();
  return s_instance;
}

LevelManager* LevelManager::Instance() { return InstanceRef().Get(); }

void LevelManager::OnCreated() { InstanceRef() = this; }

std::shared_ptr<const LevelData> LevelManager::GetCurrentLevelData(int level) const {
  if (m_levelData.empty()) throw Engine::IndexError("LevelManager has no level records");
  if (level < 0) throw Engine::IndexError("level " + std::to_string(level) + " is negative");
  size_t index = static_cast<size_t>(level) < m_levelData.size() ? static_cast<size_t>(level) : m_levelData.size() - 1;
  return m_levelData[index];
}

void LevelManager::DescribeFields(Engine::FieldList<LevelManager>& f) { f.Field("m_levelData", &LevelManager::m_levelData); }
