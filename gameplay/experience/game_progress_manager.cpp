/*
 * Loads the completed-level count from the save data in Init, then routes each change through
 * SetLevel so that the member and the stored value stay equal.
 */
#include "gameplay/experience/game_progress_manager.h"

#include "core/umbrella/plumek.h"

namespace PlumekGameplay {

void GameProgressManager::Init() { m_currentLevel = Plumek::GetInt(PROGRESS_KEY, 0); }

int GameProgressManager::Level() {
  auto instance = Instance();
  return instance != nullptr ? instance->m_currentLevel : 0;
}

void GameProgressManager::LevelCompleted() { SetLevel(m_currentLevel + 1); }

void GameProgressManager::SetLevel(int level) {
  m_currentLevel = level;
  Plumek::SetInt(PROGRESS_KEY, m_currentLevel);
}

}  // namespace PlumekGameplay
