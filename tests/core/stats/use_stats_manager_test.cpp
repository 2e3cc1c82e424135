/*
 * Drives UseStatsManager through starts and pauses on a clock the test controls, and checks the
 * counts and times it keeps through SaveDataManager. Each boot builds new managers over one store,
 * so numbers that carry over must have been saved.
 */
#include "core/stats/use_stats_manager.h"

#include <gtest/gtest.h>

#include "core/savedata/save_data_interface.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/time.h"

namespace PlumekCore::Stats {
namespace {

TEST(UseStatsManager, CountsBootsAndPlayPeriodsAndAccumulatesPlayTime) {
  Engine::PreferencesStore store;
  ProjectSaveDataInterface project;
  std::int64_t now = 1'700'000'000'000;
  for (int boot = 1; boot <= 2; ++boot) {
    SaveDataManager saveData(store);
    saveData.Initialise(&project);
    UseStatsManager stats([&] { return now; });
    stats.Initialise(saveData);
    EXPECT_EQ(stats.GetBootCount(), boot);
    EXPECT_EQ(stats.GetInstallTime(), 1'700'000'000'000);  // recorded once
    now += 5000;
    stats.DoOnApplicationPause(true);
    stats.DoOnApplicationPause(true);  // a repeated pause adds nothing
    now += 60'000;                    // time away does not count as play
    stats.DoOnApplicationPause(false);
    now += 1000;
    stats.DoOnApplicationPause(true);
    // The start and the resume each begin a play period, giving 2 after the first boot and 4 after
    // the second.
    EXPECT_EQ(stats.GetSessionCount(), 2 * boot);
    // Each boot plays 5000 ms and then 1000 ms; the 60000 ms spent paused are left out.
    EXPECT_EQ(stats.GetAccumulativeSessionTime(), 6000 * boot);
    EXPECT_EQ(stats.GetOriginalInstallVersion(), "0.0.1.0");
    EXPECT_EQ(saveData.GetLong("stats_session_finished_time_stamp", "", 0), now);
    saveData.DoOnApplicationQuit();
  }
}

TEST(UseStatsManager, DefaultClockIsTheEnginesShiftableClock) {
  Engine::PreferencesStore store;
  ProjectSaveDataInterface project;
  SaveDataManager saveData(store);
  saveData.Initialise(&project);
  Engine::Clock::SetFixedUtcMs(1'000'000'000'000);
  UseStatsManager stats;
  stats.Initialise(saveData);
  EXPECT_EQ(stats.GetInstallTime(), 1'000'000'000'000);
  // The shift is in seconds, the statistics in milliseconds: 90.0 becomes 90000.
  Engine::Clock::Shift(90.0);
  stats.DoOnApplicationPause(true);
  EXPECT_EQ(stats.GetAccumulativeSessionTime(), 90'000);
  Engine::Clock::Reset();
}

}  // namespace
}  // namespace PlumekCore::Stats
