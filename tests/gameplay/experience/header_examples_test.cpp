// The usage blocks at the top of the experience headers, compiled and run as they are written
// there. Each block sits verbatim between BEGIN and END markers naming its header; only the
// scaffolding around it (the objects, tables and listeners a block takes as given) is added here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/umbrella/umbrella.h"
#include "experience_rig.h"
#include "gameplay/experience/exp_data.h"
#include "gameplay/experience/experience.h"
#include "gameplay/experience/experience_manager.h"
#include "gameplay/experience/game_progress_manager.h"
#include "platform/assets/assets.h"
#include "platform/prefs/preferences_store.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(ExperienceHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/experience/header_examples_test.cpp", "gameplay/experience"),
            std::vector<std::string>{});
}

TEST(ExperienceHeaderExamplesTest, TableFileLoadsAsTheDataAssetItDescribes) {
  Engine::TestWorld world;
  const std::filesystem::path previousRoot = Engine::Assets::Root();
  // The process id keeps test processes that run at once from writing to and deleting the same
  // directory.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("exp_examples_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Data");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader opens the file.
  std::ofstream(root / "Data/Experience.json")
      << R"({ "levelData": [ {"nextLevelXP": 100, "reward": 5}, {"nextLevelXP": 250, "reward": 10} ] })";
  // The block names its table by a relative path, so the asset root points at the temporary
  // directory while it runs. The old root comes back before the assertions, because a failed
  // ASSERT leaves the test at once and later tests would inherit the changed root.
  Engine::Assets::SetRoot(root);
  // BEGIN exp_data.h
  auto table = Engine::LoadDataAsset<PlumekGameplay::ExpData>("Data/Experience.json");
  // END exp_data.h
  Engine::Assets::SetRoot(previousRoot);
  std::filesystem::remove_all(root);
  ASSERT_TRUE(table) << table.Error();
  ASSERT_EQ((*table)->levelData.size(), 2u);
  EXPECT_EQ((*table)->levelData[1].reward, 10);
}

TEST(ExperienceHeaderExamplesTest, EnoughXPReachesTheNextLevelAndItsReward) {
  Engine::TestWorld world;
  auto experience = MakeExperience({100, 250}, true);
  int reward = 0;
  // BEGIN experience.h
  experience->Init(0, 0);
  // 120 XP passes the 100 of the first level but falls short of the next, so the level goes from 0
  // to 1. GiveXP has to come first, as Level() then names the level just reached.
  if (experience->GiveXP(120)) reward = experience->GetReward(experience->Level());
  // END experience.h
  EXPECT_EQ(experience->Level(), 1);
  EXPECT_EQ(reward, experience->GetReward(1));
}

class Hud {
public:
  void Start() {
    // BEGIN experience_manager.h
    PlumekGameplay::ExperienceManager::LevelUp.Add(this, &Hud::ExperienceManager_LevelUp);
    PlumekGameplay::ExperienceManager::Instance()->GiveXP(25);
    // END experience_manager.h
  }
  void ExperienceManager_LevelUp(int level, int reward) { m_levelsShown.push_back(level); }
  std::vector<int> m_levelsShown;
};

TEST(ExperienceHeaderExamplesTest, ManagerAnnouncesTheLevelReachedToTheHud) {
  Engine::TestWorld world;
  Engine::Ref<Engine::GameObject> go;
  MakeExperience<void>({20, 100}, true, &go);
  // The manager joins an inactive object, so it becomes active only with SetActive(true), once the
  // object is complete.
  go->SetActive(false);
  go->AddComponent<PlumekGameplay::ExperienceManager>();
  go->SetActive(true);
  Hud hud;
  hud.Start();
  // 25 XP passes the threshold of 20 and stays below the next, so a single call with level 1
  // arrives.
  EXPECT_EQ(hud.m_levelsShown, std::vector<int>{1});
  // LevelUp is static and outlives the local hud, so the subscription must go before hud is
  // destroyed, or a later level-up would call a dead object.
  PlumekGameplay::ExperienceManager::LevelUp.Remove(&hud);
}

TEST(ExperienceHeaderExamplesTest, ProgressCountsCompletedLevels) {
  Engine::PreferencesStore store;
  Engine::TestWorld world;
  PlumekCore::ProjectSaveDataInterface project;
  PlumekCore::SaveDataManager saveData{store};
  saveData.Initialise(&project);
  PlumekCore::Umbrella::Instance().InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
  // BEGIN game_progress_manager.h
  PlumekGameplay::GameProgressManager::Instance()->LevelCompleted();
  int done = PlumekGameplay::GameProgressManager::Level();
  // END game_progress_manager.h
  EXPECT_EQ(done, 1);
  // The singleton was given a pointer to the local saveData, so it is reset before that object
  // goes out of scope.
  PlumekCore::Umbrella::ResetInstance();
}

}  // namespace
}  // namespace HeaderExamples
