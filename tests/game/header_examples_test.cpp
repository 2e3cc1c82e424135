// The usage blocks at the top of the game headers that stand on their own (events, cube counts,
// upgrades), compiled and run as they are written there. Each block sits verbatim between BEGIN
// and END markers naming its header; only the scaffolding around it is added here.
#include <gtest/gtest.h>

#include "../gameplay/economy/economy_rig.h"
#include "game/cube_point_manager.h"
#include "game/gameplay_events.h"
#include "game/level_manager.h"
#include "game/upgrade_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(GameHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/game/header_examples_test.cpp", "game"),
            std::vector<std::string>{});
}

class ConveyorObject {
public:
  void OnCreated() {
    // BEGIN gameplay_events.h
    GameplayEvents::GameStarted.Add(this, &ConveyorObject::GameplayEvents_GameStarted);
    // END gameplay_events.h
  }
  void OnDestroyed() {
    // BEGIN gameplay_events.h (unsubscribe)
    GameplayEvents::GameStarted.Remove(this, &ConveyorObject::GameplayEvents_GameStarted);
    // END gameplay_events.h (unsubscribe)
  }
  void GameplayEvents_GameStarted() { ++m_starts; }
  int m_starts = 0;
};

TEST(GameHeaderExamplesTest, GameStartedReachesSubscribersUntilTheyUnsubscribe) {
  Engine::TestWorld world;
  ConveyorObject object;
  object.OnCreated();
  // BEGIN gameplay_events.h (raise)
  GameplayEvents::SendGameStartedEvent();
  // END gameplay_events.h (raise)
  object.OnDestroyed();
  GameplayEvents::SendGameStartedEvent();
  EXPECT_EQ(object.m_starts, 1);
}

TEST(GameHeaderExamplesTest, CollectedCubeCountsForItsMaterialsColour) {
  Engine::TestWorld world;
  auto renderer = Engine::GameObject::Create("Cube")->AddComponent<Engine::MeshRenderer>();
  renderer->SetMaterial(std::make_shared<Engine::Material>("Red_Glossy"));
  const int before = CubePointManager::redPoints;
  // BEGIN cube_point_manager.h
  CubePointManager::CubeCollected(renderer->GetMaterial());
  int reds = CubePointManager::redPoints;
  // END cube_point_manager.h
  EXPECT_EQ(reds, before + 1);
}

class Shooter {
public:
  explicit Shooter(const Engine::Ref<UpgradeManager>& manager) {
    // BEGIN upgrade_manager.h
    UpgradeManager::Upgraded.Add(this, &Shooter::UpgradeManager_Upgraded);
    int level = UpgradeManager::Instance()->GetLevel(UpgradeManager::UpgradeType::FIRE_RATIO);
    // END upgrade_manager.h
    m_level = level;
  }
  ~Shooter() { UpgradeManager::Upgraded.Remove(this, &Shooter::UpgradeManager_Upgraded); }
  void UpgradeManager_Upgraded(UpgradeManager::UpgradeType type, int level) { m_level = level; }
  int m_level = -1;
};

TEST(GameHeaderExamplesTest, AffordableUpgradeRaisesTheLevelTheShooterHears) {
  EconomyTest::AppRun run;
  auto manager = Engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
  manager->m_ratioSettings.cost = {25.0f, 10.0f};
  Shooter shooter(manager);
  EXPECT_EQ(shooter.m_level, 0);
  PlumekGameplay::SimpleBank::Instance()->AddMoney(25);
  const UpgradeManager::UpgradeType type = UpgradeManager::UpgradeType::FIRE_RATIO;
  // BEGIN upgrade_manager.h (buy)
  if (manager->CanAfford(type)) manager->Upgrade(type);
  // END upgrade_manager.h (buy)
  EXPECT_EQ(shooter.m_level, 1);
  EXPECT_EQ(PlumekGameplay::SimpleBank::Instance()->Money(), 0);
}

TEST(GameHeaderExamplesTest, LevelBeyondTheListUsesTheLastRecord) {
  Engine::TestWorld world;
  auto manager = Engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
  for (float spacing : {3.0f, 4.0f}) {
    auto record = std::make_shared<LevelData>();
    record->objectSpacing = spacing;
    manager->m_levelData.push_back(record);
  }
  const int sizeLevel = 5;
  // BEGIN level_manager.h
  const LevelData& level = *LevelManager::Instance()->GetCurrentLevelData(sizeLevel);
  // END level_manager.h
  EXPECT_EQ(level.objectSpacing, 4.0f);
}

}  // namespace
}  // namespace HeaderExamples
