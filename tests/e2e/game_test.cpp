// Whole-game runs of the default scene: the built-in player, determinism, saved progress and the
// offline-earnings pop-up.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_program.h"

using namespace E2E;

namespace {

// What a report says about play, without the figures that depend on the machine (speed, memory).
nlohmann::json WithoutTimes(nlohmann::json report) {
  for (const char* field : {"wall_seconds", "frame_ms", "peak_rss_mb"}) report.erase(field);
  if (report.contains("timeline"))
    for (auto& sample : report["timeline"]) sample.erase("rss_mb");
  return report;
}

int64_t LevelSum(const nlohmann::json& report) {
  int64_t sum = 0;
  for (const auto& [name, level] : report["levels"].items()) sum += level.get<int64_t>();
  return sum;
}

// One autoplay run of three minutes, shared by the tests that only read its report.
class AutoplayRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    s_dir = FreshDir("autoplay");
    s_run = RunGame("--headless --autoplay --seed 7 --seconds 180" + DataAndReport(s_dir), s_dir);
    if (s_run.exitCode == 0) s_report = ReadJson(s_dir / "r.json");
  }
  static inline std::filesystem::path s_dir;
  static inline RunResult s_run;
  static inline nlohmann::json s_report;
};

TEST_F(AutoplayRun, FiresKnocksEarnsBuysAndMeetsAGoldenObject) {
  ASSERT_EQ(s_run.exitCode, 0) << s_run.stderrText;
  EXPECT_EQ(s_report["errors_logged"], 0) << s_run.stderrText;
  EXPECT_GT(s_report["bullets_fired"].get<int64_t>(), 300);
  EXPECT_GT(s_report["cubes_knocked"].get<int64_t>(), 100);
  EXPECT_GT(s_report["cubes_piped"].get<int64_t>(), 10);
  EXPECT_GE(s_report["golden_spawned"].get<int64_t>(), 1);
  EXPECT_GE(s_report["autoplay_purchases"].get<int64_t>(), 1);
  EXPECT_GE(s_report["autoplay_rockets"].get<int64_t>(), 2) << "a full bar about once a minute, each fired";
  EXPECT_GE(LevelSum(s_report), 1);
  // Earned: what is left plus what the taps spent, as the minute samples count it.
  const auto& last = s_report["timeline"].back();
  EXPECT_GT(last["earned"].get<int64_t>(), last["money"].get<int64_t>());
}

TEST_F(AutoplayRun, TheFirstUpgradeComesWithinHalfAMinute) {
  ASSERT_EQ(s_run.exitCode, 0) << s_run.stderrText;
  // A new player holding fire can pay the first upgrade within about half a minute.
  const double first = s_report["autoplay_first_purchase_s"].get<double>();
  EXPECT_GT(first, 0.0);
  EXPECT_LE(first, 30.0);
}

TEST_F(AutoplayRun, TheSameSeedGivesTheSameReport) {
  ASSERT_EQ(s_run.exitCode, 0) << s_run.stderrText;
  auto dir = FreshDir("autoplay_again");
  RunResult again = RunGame("--headless --autoplay --seed 7 --seconds 180" + DataAndReport(dir), dir);
  ASSERT_EQ(again.exitCode, 0) << again.stderrText;
  EXPECT_EQ(WithoutTimes(ReadJson(dir / "r.json")).dump(1), WithoutTimes(s_report).dump(1));
}

TEST_F(AutoplayRun, ARestartKeepsMoneyAndLevels) {
  ASSERT_EQ(s_run.exitCode, 0) << s_run.stderrText;
  RunResult restart = RunGame("--headless --frames 5" + DataAndReport(s_dir), s_dir);
  ASSERT_EQ(restart.exitCode, 0) << restart.stderrText;
  nlohmann::json report = ReadJson(s_dir / "r.json");
  EXPECT_EQ(report["money_at_start"], s_report["money"]);
  EXPECT_EQ(report["levels"], s_report["levels"]);
}

TEST(GameTest, AnHourAwayOpensThePopUpAndCollectPaysItsAmount) {
  auto dir = FreshDir("offline");
  WriteText(dir / "script.txt",
            "at 2 pause\n"
            "at 2 clock +3600\n"
            "at 3 resume\n"
            "at 4 press CollectButton\n");
  RunResult run = RunGame("--headless --seconds 6 --script '" + (dir / "script.txt").string() + "'" + DataAndReport(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["errors_logged"], 0) << run.stderrText;
  EXPECT_EQ(report["popups_shown"], 1);
  // Sixty whole minutes away (an hour and the second of the resume) at the first level's
  // earnings of 10 a minute; nothing else earns without a finger on the screen.
  EXPECT_EQ(report["money"], 600);
}

TEST(GameTest, TheDefaultSceneRunsTwoSecondsWithoutAnError) {
  auto dir = FreshDir("default_scene");
  RunResult run = RunGame("--headless --frames 120" + DataAndReport(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["errors_logged"], 0) << run.stderrText;
  EXPECT_GE(report["objects_spawned"].get<int64_t>(), 3);  // the first row
  EXPECT_EQ(report["screens"], nlohmann::json::array({"StartScreen"}));
}

}  // namespace
