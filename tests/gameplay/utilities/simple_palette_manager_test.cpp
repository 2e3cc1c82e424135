/*
 * Checks how a level number selects a palette.
 */
#include "gameplay/utilities/simple_palette_manager.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::SimplePaletteManager;

TEST(SimplePaletteManagerTest, LevelsWrapAroundThePalettes) {
  Engine::TestWorld world;
  auto manager = SimplePaletteManager::Instance();
  EXPECT_THROW(manager->GetPaletteForLevel(0), Engine::IndexError) << "no palettes is a configuration error";
  manager->m_palettes.resize(3);
  // With three palettes, level 5 gives 5 % 3 = 2 and level 6 gives 0. Comparing addresses proves
  // that the stored element is returned, not a copy.
  EXPECT_EQ(&manager->GetPaletteForLevel(1), &manager->m_palettes[1]);
  EXPECT_EQ(&manager->GetPaletteForLevel(5), &manager->m_palettes[2]);
  EXPECT_EQ(&manager->GetPaletteForLevel(6), &manager->m_palettes[0]);
}

}  // namespace
