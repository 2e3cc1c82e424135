/*
 * Pins down the level arithmetic of Experience in its two modes. In accumulative mode the XP keeps
 * growing and thresholds are totals; otherwise reaching a level spends its threshold and carries
 * the rest over. GiveXP returns whether a level was reached, and Init sets level and XP directly,
 * throwing for a level outside the table.
 */
#include "gameplay/experience/experience.h"

#include <gtest/gtest.h>

#include "experience_rig.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::Experience;

class ExperienceTest : public ::testing::Test {
protected:
  Engine::TestWorld world;
};

TEST_F(ExperienceTest, AccumulativeReachesOneLevelPerCall) {
  auto xp = MakeExperience({100, 250, 450, 700}, true);
  EXPECT_TRUE(xp->IsInitialized());
  EXPECT_EQ(xp->Level(), 0);
  EXPECT_EQ(xp->MaxLevel(), 4);
  EXPECT_TRUE(xp->GiveXP(300));
  EXPECT_EQ(xp->Level(), 1);
  EXPECT_EQ(xp->CurrentXP(), 300);
  // 300 XP is past both 100 and 250, but one call climbs one level. Measured within level 1 the
  // fill is (300 - 100) / (250 - 100) = 1.33, so it can exceed 1 until the next call.
  EXPECT_NEAR(xp->CurrentXPNormalized(), 200.0f / 150.0f, 1e-6f);
  EXPECT_TRUE(xp->GiveXP(0)) << "the next call reaches the level already earned";
  EXPECT_EQ(xp->Level(), 2);
  // Level 2 spans 250 to 450: (300 - 250) / 200 = 0.25.
  EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 0.25f);
  EXPECT_FALSE(xp->GiveXP(0));
  EXPECT_TRUE(xp->GiveXP(150)) << "exactly the threshold reaches the level";
  EXPECT_EQ(xp->GetReward(0), 13) << "the current level's reward, whatever the argument";
}

TEST_F(ExperienceTest, NonAccumulativeCarriesTheExcess) {
  auto xp = MakeExperience({100, 50, 80}, false);
  EXPECT_TRUE(xp->GiveXP(130));
  EXPECT_EQ(xp->Level(), 1);
  // 130 - 100 leaves 30, which is 30 / 50 = 0.6 of the next level. Another 20 meets the 50 exactly
  // and leaves nothing.
  EXPECT_EQ(xp->CurrentXP(), 30);
  EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 0.6f);
  EXPECT_TRUE(xp->GiveXP(20));
  EXPECT_EQ(xp->CurrentXP(), 0);
}

TEST_F(ExperienceTest, TheLastLevelFillsAndThenTakesNoMore) {
  for (bool accumulative : {true, false}) {
    SCOPED_TRACE(accumulative);
    auto xp = MakeExperience({100, 200}, accumulative);
    ASSERT_TRUE(xp->GiveXP(100));
    ASSERT_EQ(xp->Level(), 1);
    // Reaching level 1 leaves 100 XP in accumulative mode and 0 in the other, so the later checks
    // are relative to this value.
    int before = xp->CurrentXP();
    EXPECT_FALSE(xp->GiveXP(50));
    EXPECT_EQ(xp->CurrentXP(), before + 50);
    // With 50 more the fill is (150 - 100) / 100 = 0.5 in accumulative mode and 50 / 200 = 0.25 in
    // the other.
    EXPECT_LT(xp->CurrentXPNormalized(), 1.0f);
    EXPECT_FALSE(xp->GiveXP(1000)) << "no level beyond the table is announced";
    EXPECT_EQ(xp->Level(), 1);
    EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 1.0f);
    int full = xp->CurrentXP();
    EXPECT_FALSE(xp->GiveXP(10));
    EXPECT_EQ(xp->CurrentXP(), full);
    EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 1.0f) << "no division by the empty range beyond the table";
  }
}

TEST_F(ExperienceTest, InitOutsideTheTableIsAnError) {
  auto xp = MakeExperience({100, 250}, true);
  // Two entries allow levels 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(xp->Init(2, 0), Engine::IndexError);
  EXPECT_THROW(xp->Init(-1, 0), Engine::IndexError);
  xp->Init(1, 180);
  EXPECT_FLOAT_EQ(xp->CurrentXPNormalized(), 80.0f / 150.0f);
}

TEST_F(ExperienceTest, AFailedInitLeavesNoOldLevelWorking) {
  // Just past the end, far past it, and below the start.
  for (int bad : {2, 7, -1}) {
    auto xp = MakeExperience({100, 250}, true);
    xp->Init(0, 50);
    EXPECT_THROW(xp->Init(bad, 10), Engine::IndexError);
    EXPECT_FALSE(xp->IsInitialized()) << bad;
    // The rejected level and XP are stored even though Init throws; IsInitialized is what tells
    // that they are not in use.
    EXPECT_EQ(xp->Level(), bad) << bad;
    EXPECT_FALSE(xp->GiveXP(1000)) << "the old level 0 would have been reached past 100; " << bad;
    EXPECT_EQ(xp->CurrentXP(), 10) << "XP is ignored, not counted; " << bad;
    xp->Init(1, 180);
    EXPECT_TRUE(xp->IsInitialized());
    // 190 is still short of the 250 needed to leave level 1, so no level is reached, but the XP
    // counts again.
    EXPECT_FALSE(xp->GiveXP(10));
    EXPECT_EQ(xp->CurrentXP(), 190) << "a good Init brings it back";
  }
}

}  // namespace
