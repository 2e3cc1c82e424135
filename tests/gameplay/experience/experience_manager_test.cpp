/*
 * Runs the experience manager on top of an Experience component and checks what it announces and
 * what it stores. XP given to the manager comes out as events, recorded in order by a listener,
 * and, if saving is on, as preferences. The save flag must be set before the manager's object is
 * activated, so the object is switched off while the manager is added.
 */
#include "gameplay/experience/experience_manager.h"

#include <gtest/gtest.h>

#include "experience_rig.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::ExperienceManager;

class Listener {
public:
  Listener() {
    // Both events write to one log, which is what makes their relative order testable. Cutting the
    // number to four characters turns "0.300000" into "0.30".
    ExperienceManager::XPChanged.Add(this, [this](float v) { log.push_back("xp " + std::to_string(v).substr(0, 4)); });
    ExperienceManager::LevelUp.Add(this, [this](int level, int reward) {
      log.push_back("level " + std::to_string(level) + " reward " + std::to_string(reward));
    });
  }
  std::vector<std::string> log;
};

class ExperienceManagerTest : public ::testing::Test {
protected:
  Engine::Ref<ExperienceManager> MakeManager(bool save) {
    Engine::Ref<Engine::GameObject> go;
    // The Experience is already initialised at level 0 when this returns; the manager joins the
    // same object afterwards.
    MakeExperience<void>({100, 250, 450}, true, &go);
    go->SetActive(false);
    go->AddComponent<ExperienceManager>()->m_saveBetweenBoots = save;
    go->SetActive(true);
    return ExperienceManager::Instance();
  }
  Engine::TestWorld world;
};

TEST_F(ExperienceManagerTest, LevelUpComesBeforeEveryXPChanged) {
  auto manager = MakeManager(false);
  Listener listener;
  manager->GiveXP(30);
  manager->GiveXP(100);
  manager->GiveXP(0);
  // 30 of 100 is 0.30. At 130 the first threshold is passed, so the fill is (130 - 100) / (250 -
  // 100) = 0.20, and 11 is the second reward in the table. Giving 0 XP still announces the fill.
  EXPECT_EQ(listener.log, (std::vector<std::string>{"xp 0.30", "level 1 reward 11", "xp 0.20", "xp 0.20"}));
  EXPECT_FALSE(Engine::Application::Preferences().HasKey(ExperienceManager::CURRENT_XP));
  EXPECT_FALSE(Engine::Application::Preferences().HasKey(ExperienceManager::CURRENT_LEVEL));
}

TEST_F(ExperienceManagerTest, SavingBetweenBootsStoresAndRestores) {
  auto manager = MakeManager(true);
  manager->GiveXP(130);
  // The keys are spelled out here, so changing a stored name, which would lose existing progress,
  // fails the test.
  EXPECT_EQ(Engine::Application::Preferences().GetInt("current_level"), 1);
  EXPECT_EQ(Engine::Application::Preferences().GetInt("current_xp"), 130);
  manager->GiveXP(10);
  EXPECT_EQ(Engine::Application::Preferences().GetInt("current_xp"), 140);
}

TEST(ExperienceManagerRestartTest, ARestartReadsTheStoredLevel) {
  Engine::TestWorld world;
  // Stored before the manager exists, because it reads them when its object is activated.
  Engine::Application::Preferences().SetInt("current_level", 2);
  Engine::Application::Preferences().SetInt("current_xp", 300);
  Engine::Ref<Engine::GameObject> go;
  MakeExperience<void>({100, 250, 450}, true, &go);
  go->SetActive(false);
  go->AddComponent<ExperienceManager>()->m_saveBetweenBoots = true;
  go->SetActive(true);
  EXPECT_EQ(ExperienceManager::Instance()->Level(), 2);
  // Level 2 runs from 250 to 450, so 300 XP is (300 - 250) / 200 = 0.25.
  EXPECT_FLOAT_EQ(ExperienceManager::Instance()->CurrentXPNormalized(), 0.25f);
}

}  // namespace
