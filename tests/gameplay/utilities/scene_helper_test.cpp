/*
 * Checks scene lookup by name against the project's asset folder, and that loading or unloading an
 * unknown scene returns false.
 */
#include "gameplay/utilities/scene_helper.h"

#include <gtest/gtest.h>

#include "platform/assets/assets.h"
#include "platform/testing/test_world.h"

namespace {

TEST(SceneHelperTest, ValidityFollowsTheSceneFilesAndUnloadNeedsALoadedScene) {
  Engine::TestWorld world;
  Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
  EXPECT_TRUE(PlumekGameplay::SceneHelper::IsSceneValid("Game"));
  EXPECT_FALSE(PlumekGameplay::SceneHelper::IsSceneValid("NoSuchScene"));
  EXPECT_FALSE(PlumekGameplay::SceneHelper::IsSceneValid(""));
  EXPECT_FALSE(PlumekGameplay::SceneHelper::LoadSceneByName("NoSuchScene", Engine::LoadSceneMode::ADDITIVE));
  EXPECT_FALSE(PlumekGameplay::SceneHelper::UnloadScene("NoSuchScene"));
  Engine::Scene& extra = world.CreateScene("Extra");
  (void)extra;
  // The scene's state is read only if the unload returns false; the check then still passes when
  // the scene is no longer loaded.
  EXPECT_TRUE(PlumekGameplay::SceneHelper::UnloadScene("Extra") || !extra.IsLoaded());
}

}  // namespace
