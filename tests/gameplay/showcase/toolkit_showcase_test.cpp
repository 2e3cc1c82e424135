/*
 * Runs the toolkit showcase from components in a test world and as the real program. The first
 * test follows names, points and score across the end of a round, and the second measures how
 * steadily experience grows. The last one starts the game headless on the Toolkit scene, reads its
 * report for logged errors and counts pixels by colour in the screenshot.
 */
#include "gameplay/showcase/toolkit_showcase.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include "../../e2e/run_program.h"
#include "../experience/experience_rig.h"
#include "gameplay/experience/experience_manager.h"
#include "gameplay/ranking/random_ai_name_manager.h"
#include "gameplay/ranking/ranking.h"
#include "gameplay/score/score_manager.h"
#include "platform/testing/test_world.h"

namespace {

using namespace PlumekGameplay;

TEST(ToolkitShowcaseTest, RivalsAreNamedFromThePoolAndEveryoneScores) {
  Engine::TestWorld world(0.1f);
  Engine::GameObject::Create("Ranking")->AddComponent<Ranking>();
  auto go = Engine::GameObject::Create("Showcase");
  // Inactive until the rivals, the local player and the countdown are wired, so the showcase
  // starts with its references in place.
  go->SetActive(false);
  auto showcase = go->AddComponent<ToolkitShowcase>();
  for (int i = 0; i < 3; ++i) showcase->m_rivals.emplace_back(Engine::GameObject::Create("Rival")->AddComponent<RankedPlayer>());
  auto local = Engine::GameObject::Create("Local")->AddComponent<RankedPlayer>();
  local->m_isLocalPlayer = true;
  showcase->m_localPlayer = local;
  showcase->m_countDown = Engine::GameObject::Create("Countdown")->AddComponent<TimerWidget>();
  // Short enough for the test to cross a round's end: the check after 0.85 seconds falls inside
  // the first round, and another 1.5 seconds lead past 2.
  showcase->m_countDownSeconds = 2.0f;
  go->SetActive(true);
  world.Step();
  const auto& pool = RandomAINameManager::BuiltInPool();
  for (const auto& rival : showcase->m_rivals)
    EXPECT_NE(std::find(pool.begin(), pool.end(), rival->GetName()), pool.end()) << rival->GetName();
  EXPECT_EQ(local->GetName(), "You");
  world.StepSeconds(0.85);
  int total = 0;
  for (const auto& p : Ranking::RankedPlayers()) total += p->Points();
  EXPECT_GT(total, 0);
  EXPECT_EQ(ScoreManager::Instance()->Score(), local->Points()) << "the score follows the local player's gains";
  const int before = ScoreManager::Instance()->Score();
  world.StepSeconds(1.5);
  EXPECT_TRUE(showcase->m_countDown->IsRunning()) << "a new round started";
  EXPECT_GE(ScoreManager::Instance()->BestSessionScore(), before) << "the round's score was filed";
  // Points carry on from round to round while the score restarts, so after the first round the
  // score lags behind the local player's points.
  EXPECT_LT(ScoreManager::Instance()->Score(), local->Points()) << "the new round scores from 0";
}

TEST(ToolkitShowcaseTest, TheExperienceBarKeepsFillingPastAMinute) {
  Engine::TestWorld world(0.1f);
  auto manager = MakeExperience<ExperienceManager>({1000000}, true)->GetComponent<ExperienceManager>();
  auto showcase = Engine::GameObject::Create("Showcase")->AddComponent<ToolkitShowcase>();
  showcase->m_xpPerSecond = 2;
  world.StepSeconds(60.5);
  // At 2 per second the first stretch brings about 121 and the next 60 seconds another 120, both
  // within the tolerance of 2. Comparing the difference, not the total, reveals a bar that slows
  // down after the first minute.
  const int atAMinute = manager->CurrentXP();
  EXPECT_NEAR(atAMinute, 120, 2);
  world.StepSeconds(60.0);
  EXPECT_NEAR(manager->CurrentXP() - atAMinute, 120, 2) << "the second minute fills the bar as the first";
}

TEST(ToolkitSceneTest, RunsHeadlessWithoutErrorsAndShowsTheShowcase) {
  auto dir = E2E::FreshDir("toolkit");
  E2E::RunResult run = E2E::RunGame("--headless --scene Toolkit --frames 300 --screenshot '" + (dir / "t.png").string() +
                                        "'" + E2E::DataAndReport(dir),
                                    dir);
  // A machine that cannot open a GL context skips the test; a run that fails for another reason is
  // caught by the next line.
  if (run.exitCode != 0 && run.stderrText.find("no GL context") != std::string::npos) GTEST_SKIP() << run.stderrText;
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(E2E::ReadJson(dir / "r.json")["errors_logged"], 0);
  int width = 0, height = 0, channels = 0;
  // The final 3 makes stb_image deliver three bytes per pixel whatever the file holds, and the
  // pixel offsets below rely on that.
  unsigned char* pixels = stbi_load((dir / "t.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  // The green ranges do not overlap (below 110, 131 to 199, above 220), so no pixel is counted
  // twice. The limits checked later are lower bounds that leave room for small changes in the
  // picture.
  int rider = 0, posts = 0, highlight = 0;
  for (int i = 0; i < width * height; ++i) {
    const unsigned char* p = pixels + 3 * i;
    if (p[0] > 150 && p[1] < 110 && p[2] < 110) ++rider;                  // the red ball on the spline
    if (p[0] > 180 && p[1] > 130 && p[1] < 200 && p[2] < 90) ++posts;     // the copies placed along it
    if (p[0] > 240 && p[1] > 220 && p[2] < 30) ++highlight;               // the local player's row
  }
  stbi_image_free(pixels);
  EXPECT_GT(rider, 400);
  EXPECT_GT(posts, 2000);
  EXPECT_GT(highlight, 3000);
  std::filesystem::remove_all(dir);
}

}  // namespace
