// The usage block at the top of the score manager header, compiled and run as it is written
// there. The block sits verbatim between BEGIN and END markers naming its header.
#include <gtest/gtest.h>

#include "gameplay/score/score_manager.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(ScoreHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/score/header_examples_test.cpp", "gameplay/score"),
            std::vector<std::string>{});
}

TEST(ScoreHeaderExamplesTest, ScoreIsAnnouncedThenFiledAsARecordAndReset) {
  Engine::TestWorld world;
  std::vector<int> announced;
  PlumekGameplay::ScoreManager::ScoreChanged.Add(&announced, [&announced](int v) { announced.push_back(v); });
  // BEGIN score_manager.h
  auto scores = PlumekGameplay::ScoreManager::Instance();
  scores->AddScore(10);                        // raises ScoreChanged(new score)
  scores->UpdateScores();                      // at game over: files the records, score back to 0
  // END score_manager.h
  EXPECT_EQ(announced.front(), 10);
  EXPECT_EQ(scores->BestScore(), 10);
  EXPECT_EQ(scores->Score(), 0);
}

}  // namespace
}  // namespace HeaderExamples
