/*
 * Checks the order of the ranking, its comparison of names, the gathering of point changes into
 * one sort per frame, and registration. Participants enter the list without an explicit call from
 * the test. The order is read after a world step, because sorting waits for the frame's late step.
 * The last test leaves the fixture out so that its scene holds no Ranking.
 */
#include "gameplay/ranking/ranking.h"

#include <gtest/gtest.h>

#include "ranking_rig.h"

namespace {

using PlumekGameplay::Ranking;

class RankingTest : public RankingFixture, public ::testing::Test {};

// Three participants tie at 50: the local player goes first, then Zoe before Anna because names
// descend.
TEST_F(RankingTest, PointsThenTheLocalPlayerThenNamesDescending) {
  Player("Anna", 50);
  Player("Zoe", 50);
  Player("Me", 50, true);
  Player("Bob", 80);
  Player("Cleo", 10);
  world.Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Me", "Zoe", "Anna", "Cleo"}));
}

TEST_F(RankingTest, NameComparisonFoldsCaseAndOrdersScripts) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Case is ignored at first, so anna precedes Bob, and only breaks a tie, lower case first.
  // Accents are not folded, which puts Émile after Fred. A prefix precedes the longer name.
  for (const Case& c : std::vector<Case>{{"Anna", "Zoe", -1},
                                         {"anna", "Bob", -1},
                                         {"Émile", "Fred", 1},
                                         {"anna", "Anna", -1},
                                         {"Anna", "Anna", 0},
                                         {"Ann", "Anna", -1},
                                         {"Zoe", "王伟", -1},
                                         {"민준", "はると", 1}})
    EXPECT_EQ(Ranking::CompareNames(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST_F(RankingTest, ChangesInOneFrameCostOneSortAndOneEvent) {
  auto a = Player("A", 1);
  auto b = Player("B", 2);
  auto c = Player("C", 3);
  world.Step();
  int events = 0;
  Ranking::RankingChanged.Add(&events, [&] { ++events; });
  int sorts = Ranking::SortCount();
  // A ends at 10, B at 2 + 20 = 22 and C at 5, hence the order B, A, C.
  a->SetPoints(10);
  b->AddPoints(20);
  c->SetPoints(5);
  EXPECT_EQ(events, 0) << "nothing before the frame's late step";
  world.Step();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(Ranking::SortCount(), sorts + 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A", "C"}));
  world.Step(3);
  EXPECT_EQ(events, 1) << "frames without a change do nothing";
  a->Reset();
  a->ChangeName("Renamed");
  a->Init("Other", false);
  world.Step();
  EXPECT_EQ(events, 1) << "reset, rename and init ask for no re-sort";
}

TEST_F(RankingTest, RegistrationIsOnceAndDestructionLeaves) {
  auto a = Player("A", 1);
  Player("B", 2);
  // The participant is in the list already, so registering it again must leave the count at 2.
  Ranking::RegisterElement(a.Get());
  EXPECT_EQ(Ranking::RankedPlayers().size(), 2u);
  Engine::DestroyImmediate(&a->GetGameObject());
  EXPECT_EQ(Ranking::RankedPlayers().size(), 1u);
  Ranking::Clear();
  EXPECT_TRUE(Ranking::RankedPlayers().empty());
}

TEST(RankingWithoutInstanceTest, ScoringWithoutARankingIsAnErrorAndCreatesNone) {
  Engine::TestWorld world;
  EXPECT_THROW(Ranking::ScoreChanged(), Engine::InvalidOperationError);
  EXPECT_EQ(world.FindFirstActive<Ranking>(), nullptr);
}

}  // namespace
