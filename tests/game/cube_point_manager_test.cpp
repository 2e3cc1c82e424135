/*
 * Checks how a collected cube's material name is turned into a point for one of five colours, and
 * that the static counters are cleared by the reset list.
 */
#include "game/cube_point_manager.h"

#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/scene/reset_list.h"
#include "platform/testing/test_world.h"

namespace {

TEST(CubePointManagerTest, MaterialNamesCountTheColourBeforeTheirFirstUnderscoreOrSpace) {
  Engine::TestWorld world;  // counters start at zero
  struct Case {
    const char* name;
    int red, blue, grey, black, white;
  };
  // An underscore is cut at before a space is considered: White_A B counts as White, but Red
  // Glossy_2 leaves Red Glossy, which is no colour. Case matters, and a leading separator leaves
  // an empty name that counts nothing.
  const Case cases[] = {
      {"Red", 1, 0, 0, 0, 0},          {"Red_Glossy", 1, 0, 0, 0, 0},   {"Blue (Instance)", 0, 1, 0, 0, 0},
      {"Grey_2", 0, 0, 1, 0, 0},       {"Grey 2", 0, 0, 1, 0, 0},       {"Black", 0, 0, 0, 1, 0},
      {"White_A B", 0, 0, 0, 0, 1},    {"grey", 0, 0, 0, 0, 0},         {"Green", 0, 0, 0, 0, 0},
      {"_Red", 0, 0, 0, 0, 0},         {" Red", 0, 0, 0, 0, 0},         {"_Red Glossy", 0, 0, 0, 0, 0},
      {"Red Glossy_2", 0, 0, 0, 0, 0}, {"", 0, 0, 0, 0, 0},             {"GoldenBonus", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters are static and would otherwise carry over from the previous case.
    CubePointManager::redPoints = CubePointManager::bluePoints = CubePointManager::greyPoints = 0;
    CubePointManager::blackPoints = CubePointManager::whitePoints = 0;
    CubePointManager::CubeCollected(std::make_shared<Engine::Material>(c.name));
    EXPECT_EQ(CubePointManager::redPoints, c.red);
    EXPECT_EQ(CubePointManager::bluePoints, c.blue);
    EXPECT_EQ(CubePointManager::greyPoints, c.grey);
    EXPECT_EQ(CubePointManager::blackPoints, c.black);
    EXPECT_EQ(CubePointManager::whitePoints, c.white);
  }
  // A null material counts nothing, so the single blue point comes from the direct call after it.
  CubePointManager::CubeCollected(nullptr);
  CubePointManager::AssgineCubePoints("Blue");
  EXPECT_EQ(CubePointManager::bluePoints, 1);
  Engine::ResetList::ResetAll();
  EXPECT_EQ(CubePointManager::bluePoints, 0) << "cleared between tests";
}

}  // namespace
