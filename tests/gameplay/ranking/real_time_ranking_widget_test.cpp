/*
 * Checks a widget with a fixed number of rows for the head of the ranking and an extra row for a
 * local player placed below them. The tests add participants and step the world first, so the
 * ranking is sorted by the time MakeWidget activates the widget. Activation fills the rows at
 * once, which is why the texts are read without another step. Later point changes reach the rows
 * on the next step.
 */
#include "gameplay/ranking/real_time_ranking_widget.h"

#include <gtest/gtest.h>

#include "ranking_rig.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::RealTimeRankingWidget;

class RealTimeRankingWidgetTest : public RankingFixture, public ::testing::Test {
protected:
  template <class T>
  Engine::Ref<T> Child(const Engine::Ref<Engine::GameObject>& parent, const std::string& name) {
    auto o = Engine::GameObject::Create(name, &parent->GetTransform());
    o->AddComponent<Engine::RectTransform>();
    return o->AddComponent<T>();
  }
  // A widget of `rows` rows and an extra row; created after the participants.
  Engine::Ref<RealTimeRankingWidget> MakeWidget(int rows, bool colours = true) {
    auto go = Engine::GameObject::Create("Widget");
    // Activation draws, so the object stays inactive until the row lists and the extra row are
    // complete.
    go->SetActive(false);
    auto w = go->AddComponent<RealTimeRankingWidget>();
    w->m_colorLocalPlayerDifferent = colours;
    // The four lists run in parallel: index i in each of them belongs to the same row.
    for (int i = 0; i < rows; ++i) {
      auto row = Engine::GameObject::Create("Row" + std::to_string(i), &go->GetTransform());
      w->m_elements.emplace_back(row);
      w->m_rankingRenderers.emplace_back(Child<Engine::Image>(row, "Back"));
      w->m_rankingNames.emplace_back(Child<Engine::Text>(row, "Name"));
      w->m_rankingPoints.emplace_back(Child<Engine::Text>(row, "Points"));
    }
    auto extra = Engine::GameObject::Create("Extra", &go->GetTransform());
    w->m_extraElement = extra;
    w->m_rankingExtraRenderer = Child<Engine::Image>(extra, "Back");
    w->m_rankingExtraName = Child<Engine::Text>(extra, "Name");
    w->m_rankingExtraPoints = Child<Engine::Text>(extra, "Points");
    w->m_extraRank = Child<Engine::Text>(extra, "Place");
    go->SetActive(true);
    return w;
  }
  // Points fall by 100 from 800, so creation order is also ranking order. localPlace counts from
  // 1: with 5, the player at i = 4 becomes Me with 800 - 400 = 400 points. The step at the end
  // sorts the list before a widget is made.
  void EightPlayers(int localPlace) {
    for (int i = 0; i < 8; ++i) Player(i + 1 == localPlace ? "Me" : "Rival" + std::to_string(i), 800 - 100 * i, i + 1 == localPlace);
    world.Step();
  }
};

TEST_F(RealTimeRankingWidgetTest, TheLocalPlayerBelowTheRowsGetsTheExtraRow) {
  EightPlayers(5);
  // The rows take 800, 700 and 600 points, so the local player in place 5 is left for the extra
  // row.
  auto w = MakeWidget(3);
  EXPECT_EQ(w->m_rankingNames[0]->GetText(), "Rival0");
  EXPECT_EQ(w->m_rankingPoints[2]->GetText(), "600pts");
  EXPECT_TRUE(w->m_extraElement->ActiveSelf());
  EXPECT_EQ(w->m_extraRank->GetText(), "5");
  EXPECT_EQ(w->m_rankingExtraName->GetText(), "Me");
  EXPECT_EQ(w->m_rankingExtraPoints->GetText(), "400pts");
  EXPECT_EQ(w->m_rankingRenderers[0]->m_color, w->m_otherColor);
  EXPECT_EQ(w->m_rankingNames[0]->m_color, w->m_otherPlayerTextColour);
}

TEST_F(RealTimeRankingWidgetTest, TheLocalPlayerInTheRowsHidesTheExtraRow) {
  EightPlayers(2);
  auto w = MakeWidget(3);
  EXPECT_FALSE(w->m_extraElement->ActiveSelf());
  EXPECT_EQ(w->m_rankingNames[1]->GetText(), "Me");
  EXPECT_EQ(w->m_rankingRenderers[1]->m_color, w->m_playerColor);
  EXPECT_EQ(w->m_rankingNames[1]->m_color, w->m_playerTextColour);
}

// With the switch off, even the local player's row keeps the default colours, while the extra row
// still hides as usual.
TEST_F(RealTimeRankingWidgetTest, WithoutOwnerColoursNothingIsTinted) {
  EightPlayers(2);
  auto w = MakeWidget(3, false);
  EXPECT_FALSE(w->m_extraElement->ActiveSelf());
  EXPECT_EQ(w->m_rankingRenderers[1]->m_color, Engine::Color{});
  EXPECT_EQ(w->m_rankingNames[1]->m_color, Engine::Color{});
}

TEST_F(RealTimeRankingWidgetTest, SurplusRowsHideAndChangesRedraw) {
  auto a = Player("A", 5);
  Player("B", 3);
  world.Step();
  auto w = MakeWidget(3);
  EXPECT_TRUE(w->m_elements[1]->ActiveSelf());
  EXPECT_FALSE(w->m_elements[2]->ActiveSelf());
  EXPECT_TRUE(w->m_extraElement->ActiveSelf()) << "no local player at all";
  // Without a local player the extra row stays visible and shows place 0, which no participant can
  // hold.
  EXPECT_EQ(w->m_extraRank->GetText(), "0");
  // A falls from 5 points to 1, below B's 3, so the two rows must swap on the next step.
  a->SetPoints(1);
  world.Step();
  EXPECT_EQ(w->m_rankingNames[0]->GetText(), "B");
  EXPECT_EQ(w->m_rankingPoints[1]->GetText(), "1pts");
}

TEST_F(RealTimeRankingWidgetTest, TooFewRowImagesIsAnIndexError) {
  Player("A", 5);
  world.Step();
  auto w = MakeWidget(2);
  // Emptied only after activation has drawn the rows, so the explicit UpdateScore call is the one
  // that meets a row without an image.
  w->m_rankingRenderers.resize(0);
  EXPECT_THROW(w->UpdateScore(), std::out_of_range);
}

}  // namespace
