/*
 * Plays two boots over one preferences store to show that the completed level count survives. Each
 * boot builds its own world and save manager and registers the manager with the umbrella, through
 * which the progress manager reaches its data.
 */
#include "gameplay/experience/game_progress_manager.h"

#include <gtest/gtest.h>

#include "core/savedata/save_data_interface.h"
#include "core/savedata/save_data_manager.h"
#include "core/umbrella/umbrella.h"
#include "platform/prefs/preferences_store.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::GameProgressManager;

TEST(GameProgressManagerTest, CompletedLevelsAreKeptAcrossARestart) {
  // Lives outside the loop because it is the one thing the two boots share.
  Engine::PreferencesStore store;
  for (int boot = 0; boot < 2; ++boot) {
    Engine::TestWorld world;
    PlumekCore::ProjectSaveDataInterface project;
    PlumekCore::SaveDataManager saveData{store};
    saveData.Initialise(&project);
    PlumekCore::Umbrella::Instance().InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (boot == 0) {
      EXPECT_EQ(GameProgressManager::Level(), 0);
      GameProgressManager::Instance()->LevelCompleted();
      GameProgressManager::Instance()->LevelCompleted();
      EXPECT_EQ(GameProgressManager::Level(), 2);
      // Writes the progress to the store, from which the next boot's new save manager reads it.
      saveData.Save();
    } else {
      EXPECT_EQ(GameProgressManager::Level(), 2) << "read back after the restart";
      GameProgressManager::Instance()->SetLevel(7);
      // The new level is in the save data at once, without a Save call.
      EXPECT_EQ(saveData.GetInt(GameProgressManager::PROGRESS_KEY, "", 0), 7);
    }
    // The umbrella was given a pointer to this boot's save manager, so it is reset before that
    // goes out of scope.
    PlumekCore::Umbrella::ResetInstance();
  }
}

}  // namespace
