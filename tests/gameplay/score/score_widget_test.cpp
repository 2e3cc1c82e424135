/*
 * Checks the score widget on the start, game and game-over screens: its labels, the objects it
 * shows or hides for a record, and the record sound. MakeWidget leaves the widget inactive, so a
 * test can still set the score and options before it activates root. The following step lets the
 * widget fill itself and, on the game-over screen, file the score. Sounds end up in played through
 * the recorder that the fixture installs.
 */
#include "gameplay/score/score_widget.h"

#include <gtest/gtest.h>

#include "../recording_audio.h"
#include "gameplay/score/score_manager.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::ScoreManager;
using PlumekGameplay::ScoreWidget;

class ScoreWidgetTest : public ::testing::Test {
protected:
  ScoreWidgetTest() : sounds(RecordingAudio::Install(played)) {}
  // Drops the facade with its recorder while played still exists, since members are destroyed only
  // after this body.
  ~ScoreWidgetTest() override { PlumekCore::Umbrella::ResetInstance(); }

  Engine::Ref<ScoreWidget> MakeWidget(ScoreWidget::TYPE where) {
    // Replaced on each call, so root means the widget made last. It must be set before the Label
    // calls below, which hang their texts under it.
    root = Engine::GameObject::Create("Widget");
    root->SetActive(false);
    auto widget = root->AddComponent<ScoreWidget>();
    widget->m_where = where;
    widget->m_suffix = " pts";
    widget->m_score = Label("Score");
    widget->m_bestScore = Label("Best");
    widget->m_sessionBestScore = Label("Session");
    widget->m_bestTag = Engine::GameObject::Create("BestTag", &root->GetTransform());
    widget->m_dailyBestTag = Engine::GameObject::Create("DailyTag", &root->GetTransform());
    widget->m_toDisableOnBest = {Engine::GameObject::Create("A", &root->GetTransform())};
    widget->m_toDisableOnSessionBest = {Engine::GameObject::Create("B", &root->GetTransform())};
    return widget;
  }
  Engine::Ref<Engine::Text> Label(const char* name) {
    auto o = Engine::GameObject::Create(name, &root->GetTransform());
    o->AddComponent<Engine::RectTransform>();
    return o->AddComponent<Engine::Text>();
  }
  std::vector<std::string> Labels(ScoreWidget* w) {
    return {w->m_score->GetText(), w->m_bestScore->GetText(), w->m_sessionBestScore->GetText()};
  }
  // In order: the tag for a record, the tag for a best since start, the object hidden by a record,
  // and the object hidden by a best since start.
  std::vector<bool> Shown(ScoreWidget* w) {
    return {w->m_bestTag->ActiveSelf(), w->m_dailyBestTag->ActiveSelf(), w->m_toDisableOnBest[0]->ActiveSelf(),
            w->m_toDisableOnSessionBest[0]->ActiveSelf()};
  }

  Engine::TestWorld world;
  // Declared before sounds because members are built in this order, and the recorder is handed
  // this log while sounds is initialised.
  std::vector<RecordingAudio::Played> played;
  PlumekAudio::AudioSoundList& sounds;
  Engine::Ref<Engine::GameObject> root;
};

TEST_F(ScoreWidgetTest, AFirstGameOverWithNoRecords) {
  ScoreManager::Instance()->SetScore(50);
  auto widget = MakeWidget(ScoreWidget::TYPE::GAMEOVER);
  root->SetActive(true);
  world.Step();
  // The labels show the records from before this game, hence 0, although the manager already holds
  // 50 as its best when the test ends.
  EXPECT_EQ(Labels(widget.Get()), (std::vector<std::string>{"50 pts", "0 pts", "0 pts"}));
  // A record shows its own tag alone, even though 50 also beats the best since start; both objects
  // A and B are hidden.
  EXPECT_EQ(Shown(widget.Get()), (std::vector<bool>{true, false, false, false}));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, &sounds.NewRecord);
  EXPECT_EQ(played[0].channel, 2);
  EXPECT_TRUE(played[0].force);
  EXPECT_FALSE(played[0].looping);
  EXPECT_EQ(ScoreManager::Instance()->BestScore(), 50);
  EXPECT_EQ(Engine::Application::Preferences().GetInt("bestScoreDetaulf"), 50);
}

TEST_F(ScoreWidgetTest, ALaterGameBeatsOnlyTheBestSinceStart) {
  Engine::Application::Preferences().SetInt("bestScoreDetaulf", 50);
  auto scores = ScoreManager::Instance();
  scores->SetScore(20);
  scores->UpdateScores();
  // 30 beats the 20 filed since start but not the stored 50. Only the session tag appears, B hides
  // while A stays, and no sound is played.
  scores->SetScore(30);
  auto widget = MakeWidget(ScoreWidget::TYPE::GAMEOVER);
  widget->m_useUpdatedRecords = true;
  root->SetActive(true);
  world.Step();
  EXPECT_EQ(Labels(widget.Get()), (std::vector<std::string>{"30 pts", "50 pts", "20 pts"})) << "records as they stood";
  EXPECT_EQ(Shown(widget.Get()), (std::vector<bool>{false, true, true, false}));
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(scores->BestSessionScore(), 30);
}

TEST_F(ScoreWidgetTest, AnEqualScoreIsNoBest) {
  Engine::Application::Preferences().SetInt("bestScoreDetaulf", 50);
  // The score matches the stored 50 exactly, and only a higher one counts as a record.
  ScoreManager::Instance()->SetScore(50);
  auto widget = MakeWidget(ScoreWidget::TYPE::GAMEOVER);
  root->SetActive(true);
  world.Step();
  EXPECT_FALSE(widget->m_bestTag->ActiveSelf());
  EXPECT_TRUE(played.empty());
}

TEST_F(ScoreWidgetTest, TheGameScreenFollowsTheScoreAndRefillsWhenEnabledAgain) {
  auto widget = MakeWidget(ScoreWidget::TYPE::GAME);
  root->SetActive(true);
  world.Step();
  EXPECT_EQ(widget->m_score->GetText(), "0 pts");
  // The label changes at once, without a world step, because the game screen listens to the score
  // event.
  ScoreManager::Instance()->AddScore(12);
  EXPECT_EQ(widget->m_score->GetText(), "12 pts");
  // Switching the object off and on refills the label immediately, which puts it back to 0 pts.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(widget->m_score->GetText(), "0 pts");
  // From here on root is the start screen, so the next activation no longer concerns the game
  // screen above.
  auto start = MakeWidget(ScoreWidget::TYPE::START);
  root->SetActive(true);
  world.Step();
  ScoreManager::Instance()->AddScore(3);
  EXPECT_EQ(start->m_score->GetText(), "0 pts") << "only the game screen follows the score";
}

}  // namespace
