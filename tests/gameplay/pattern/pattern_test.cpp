#include "gameplay/pattern/pattern.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/test_world.h"

namespace {

using PlumekGameplay::Pattern;
using PlumekGameplay::PatternMovement;

class PatternTest : public ::testing::Test {
protected:
  PatternTest() : world(0.1f) {}
  // (current, reversed) of the pattern each frame, consecutive repeats left out.
  std::vector<std::pair<int, bool>> Record(Pattern* pattern, int frames) {
    std::vector<std::pair<int, bool>> order;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      std::pair<int, bool> now{pattern->Current(),
                               pattern->Movements()[static_cast<size_t>(pattern->Current())]->InternalReversed()};
      if (order.empty() || order.back() != now) order.push_back(now);
    }
    return order;
  }
  // One object with `count` one-second delays and a pattern over them.
  Pattern* MakePattern(int count, bool pingpong, float duration = 1.0f) {
    auto go = Engine::GameObject::Create("Sequence");
    go->SetActive(false);
    for (int i = 0; i < count; ++i) {
      auto* m = go->AddComponent<PatternMovement>();
      m->m_duration = duration;
      m->m_loops = 3;          // a pattern plays one pass per turn
      m->m_playAtStart = true;
    }
    auto* pattern = go->AddComponent<Pattern>();
    pattern->m_pingpong = pingpong;
    go->SetActive(true);
    return pattern;
  }
  Engine::TestWorld world;
};

TEST_F(PatternTest, PingPongSequenceOrder) {
  Pattern* pattern = MakePattern(3, true);
  auto order = Record(pattern, 85);
  // Ten frames each; the sequence turns at both ends, replaying the end movements.
  std::vector<std::pair<int, bool>> expected{{0, false}, {1, false}, {2, false}, {2, true}, {1, true},
                                             {0, true},  {0, false}, {1, false}, {2, false}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(pattern->Movements()[0]->Loops(), 0) << "the pattern cleared the movements' own settings";
}

TEST_F(PatternTest, WithoutPingPongItStartsOver) {
  Pattern* pattern = MakePattern(2, false);
  auto order = Record(pattern, 45);
  EXPECT_EQ(order, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {0, false}, {1, false}, {0, false}}));
}

TEST_F(PatternTest, AnOffsetLongerThanAMovementSkipsIntoTheNext) {
  auto go = Engine::GameObject::Create("Sequence");
  go->SetActive(false);
  for (float d : {1.0f, 4.0f}) go->AddComponent<PatternMovement>()->m_duration = d;
  auto* pattern = go->AddComponent<Pattern>();
  pattern->m_timeOffset = 1.5f;
  pattern->m_playOnStart = false;
  go->SetActive(true);
  pattern->PlayPattern();
  EXPECT_EQ(pattern->Current(), 1);
  EXPECT_NEAR(pattern->Movements()[1]->Timer(), 0.5f, 1e-6f);
  EXPECT_TRUE(pattern->Movements()[1]->IsActive());
}

TEST_F(PatternTest, StopPatternBeforeTheFirstPlayDoesNothingAndAfterItStops) {
  Pattern* pattern = MakePattern(2, false, 5.0f);
  pattern->m_playOnStart = false;
  pattern->StopPattern();
  EXPECT_EQ(pattern->Current(), -1);
  pattern->PlayNext();
  world.Step();
  pattern->StopPattern();
  EXPECT_FALSE(pattern->Movements()[0]->IsActive());
}

TEST_F(PatternTest, OverrunTimeCarriesIntoTheNextMovement) {
  Pattern* pattern = MakePattern(2, false, 0.45f);
  world.Step(5);  // 0.5 s into the first 0.45 s pass: the second starts 0.05 s in, then runs its frame
  EXPECT_EQ(pattern->Current(), 1);
  EXPECT_NEAR(pattern->Movements()[1]->Timer(), 0.15f, 1e-5f);
}

}  // namespace
