/*
 * Checks how a level number selects a record from the manager's list, and which manager the static
 * instance refers to as managers are created and destroyed.
 */
#include "game/level_manager.h"

#include <gtest/gtest.h>

#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

// The spacing doubles as the record's identity in the checks below.
std::shared_ptr<const LevelData> Record(float spacing) {
  auto level = std::make_shared<LevelData>();
  level->objectSpacing = spacing;
  return level;
}

TEST(LevelManagerTest, LevelsPickTheirRecordAndLevelsBeyondTheListUseTheLast) {
  Engine::TestWorld world;
  auto manager = Engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
  EXPECT_EQ(LevelManager::Instance(), manager) << "recorded when created";
  manager->m_levelData = {Record(0), Record(1), Record(2)};
  // With three records, levels 3 and 50 both end at index 2, so their expected spacing is 2.
  const std::pair<int, float> table[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {50, 2}};
  for (auto [level, spacing] : table) EXPECT_EQ(manager->GetCurrentLevelData(level)->objectSpacing, spacing) << level;
  EXPECT_THROW(manager->GetCurrentLevelData(-1), Engine::IndexError);

  manager->m_levelData = {Record(7)};
  for (int level : {0, 1, 9}) EXPECT_EQ(manager->GetCurrentLevelData(level)->objectSpacing, 7.0f);
  manager->m_levelData.clear();
  EXPECT_THROW(manager->GetCurrentLevelData(0), Engine::IndexError);

  auto later = Engine::GameObject::Create("Levels2")->AddComponent<LevelManager>();
  EXPECT_EQ(LevelManager::Instance(), later) << "a later manager takes over";
  // The first manager still exists here, yet the instance becomes null rather than falling back to
  // it.
  Engine::DestroyImmediate(&later->GetGameObject());
  EXPECT_EQ(LevelManager::Instance(), nullptr);
}

}  // namespace
