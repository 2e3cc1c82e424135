/*
 * Checks when the score manager announces a change, how it files records per placement, and what a
 * restart forgets. The fixture subscribes before a test first asks for the manager and collects
 * the announced values. UpdateScores compares the running score with the records, stores a better
 * one in the preferences and sets the score back to 0.
 */
#include "gameplay/score/score_manager.h"

#include <gtest/gtest.h>

#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::ScoreManager;

class ScoreManagerTest : public ::testing::Test {
protected:
  ScoreManagerTest() {
    ScoreManager::ScoreChanged.Add(this, [this](int v) { changes.push_back(v); });
  }
  Engine::TestWorld world;
  std::vector<int> changes;
};

TEST_F(ScoreManagerTest, ScoreEventsAndStrictRecords) {
  auto scores = ScoreManager::Instance();
  // Adding 0 still raises the event, while setting the value the score already has does not, so
  // these four calls announce 0, 50 and 55.
  scores->AddScore(0);
  scores->SetScore(0);
  scores->SetScore(50);
  scores->AddScore(5);
  EXPECT_EQ(changes, (std::vector<int>{0, 50, 55}));
  scores->UpdateScores();
  EXPECT_EQ(scores->Score(), 0);
  EXPECT_EQ(scores->BestScore(), 55);
  EXPECT_EQ(scores->BestSessionScore(), 55);
  EXPECT_EQ(Engine::Application::Preferences().GetInt("bestScoreDetaulf"), 55);
  scores->SetScore(55);
  scores->UpdateScores();
  EXPECT_EQ(scores->BestScore(), 55) << "an equal score is no record";
  // The fourth event came from SetScore(55); neither the resets to 0 nor this filing of 0 adds
  // one.
  scores->UpdateScores();
  EXPECT_EQ(changes.size(), 4u) << "filing raises nothing";
}

TEST_F(ScoreManagerTest, PlacementsKeepTheirOwnRecords) {
  // Stored before the manager is first asked for, like a record from an earlier run.
  Engine::Application::Preferences().SetInt("bestScoreArcade", 300);
  auto scores = ScoreManager::Instance();
  int placementChanges = 0;
  ScoreManager::PlacementChanged.Add(&placementChanges, [&] { ++placementChanges; });
  scores->SetScore(20);
  scores->UpdateScores();
  EXPECT_EQ(scores->GetBestScore("Arcade"), 300);
  // These 7 points are not filed before the switch, so they reach the records of neither
  // placement.
  scores->SetScore(7);
  scores->ChangePlacement("Arcade");
  EXPECT_EQ(placementChanges, 1);
  EXPECT_EQ(scores->Score(), 0) << "the running score is discarded";
  EXPECT_EQ(scores->BestScore(), 300);
  EXPECT_EQ(scores->BestSessionScore(), 0);
  EXPECT_EQ(scores->GetBestScore(), 300);
  EXPECT_EQ(scores->GetBestScore(ScoreManager::DEFAULT), 20);
  scores->ChangePlacement("Arcade");
  EXPECT_EQ(placementChanges, 1) << "the same name changes nothing";
  scores->ChangePlacement(ScoreManager::DEFAULT);
  EXPECT_EQ(scores->BestSessionScore(), 20) << "the best since start survives the switch";
}

TEST(ScoreManagerRestartTest, BestSinceStartIsForgottenAndTheBestIsNot) {
  {
    // The end of this scope destroys the first world, as quitting the game would. The manager in
    // the next world starts with a session best of 0 and takes its best of 40 from the
    // preferences.
    Engine::TestWorld world;
    ScoreManager::Instance()->SetScore(40);
    ScoreManager::Instance()->UpdateScores();
    EXPECT_EQ(ScoreManager::Instance()->BestSessionScore(), 40);
  }
  Engine::TestWorld world;
  Engine::Application::Preferences().SetInt("bestScoreDetaulf", 40);  // the store as it was left
  EXPECT_EQ(ScoreManager::Instance()->BestSessionScore(), 0);
  EXPECT_EQ(ScoreManager::Instance()->BestScore(), 40);
}

}  // namespace
