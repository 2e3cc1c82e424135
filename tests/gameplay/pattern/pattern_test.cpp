#include "gameplay/pattern/pattern.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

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
  Engine::Ref<Pattern> MakePattern(int count, bool pingpong, float duration = 1.0f) {
    auto go = Engine::GameObject::Create("Sequence");
    go->SetActive(false);
    for (int i = 0; i < count; ++i) {
      auto m = go->AddComponent<PatternMovement>();
      m->m_duration = duration;
      m->m_loops = 3;          // a pattern plays one pass per turn
      m->m_playAtStart = true;
    }
    auto pattern = go->AddComponent<Pattern>();
    pattern->m_pingpong = pingpong;
    go->SetActive(true);
    return pattern;
  }
  Engine::TestWorld world;
};

TEST_F(PatternTest, PingPongSequenceOrder) {
  auto pattern = MakePattern(3, true);
  auto order = Record(pattern.Get(), 85);
  // Ten frames each; the sequence turns at both ends, replaying the end movements.
  std::vector<std::pair<int, bool>> expected{{0, false}, {1, false}, {2, false}, {2, true}, {1, true},
                                             {0, true},  {0, false}, {1, false}, {2, false}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(pattern->Movements()[0]->Loops(), 0) << "the pattern cleared the movements' own settings";
}

TEST_F(PatternTest, WithoutPingPongItStartsOver) {
  auto pattern = MakePattern(2, false);
  auto order = Record(pattern.Get(), 45);
  EXPECT_EQ(order, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {0, false}, {1, false}, {0, false}}));
}

TEST_F(PatternTest, AnOffsetLongerThanAMovementSkipsIntoTheNext) {
  auto go = Engine::GameObject::Create("Sequence");
  go->SetActive(false);
  for (float d : {1.0f, 4.0f}) go->AddComponent<PatternMovement>()->m_duration = d;
  auto pattern = go->AddComponent<Pattern>();
  pattern->m_timeOffset = 1.5f;
  pattern->m_playOnStart = false;
  go->SetActive(true);
  pattern->PlayPattern();
  EXPECT_EQ(pattern->Current(), 1);
  EXPECT_NEAR(pattern->Movements()[1]->Timer(), 0.5f, 1e-6f);
  EXPECT_TRUE(pattern->Movements()[1]->IsActive());
}

TEST_F(PatternTest, StopPatternBeforeTheFirstPlayDoesNothingAndAfterItStops) {
  auto pattern = MakePattern(2, false, 5.0f);
  pattern->m_playOnStart = false;
  pattern->StopPattern();
  EXPECT_EQ(pattern->Current(), -1);
  pattern->PlayNext();
  world.Step();
  pattern->StopPattern();
  EXPECT_FALSE(pattern->Movements()[0]->IsActive());
}

TEST_F(PatternTest, OverrunTimeCarriesIntoTheNextMovement) {
  auto pattern = MakePattern(2, false, 0.45f);
  world.Step(5);  // 0.5 s into the first 0.45 s pass: the second starts 0.05 s in, then runs its frame
  EXPECT_EQ(pattern->Current(), 1);
  EXPECT_NEAR(pattern->Movements()[1]->Timer(), 0.15f, 1e-5f);
}

TEST_F(PatternTest, ManyShortMovementsNeverEndThePattern) {
  // Each 0.1 s frame overruns about a hundred 1 ms movements; the pattern must skip them all and
  // keep playing, frame after frame.
  auto pattern = MakePattern(3, true, 0.001f);
  for (int frame = 0; frame < 20; ++frame) {
    world.Step();
    bool playing = false;
    for (const auto& m : pattern->Movements()) playing = playing || m->IsActive();
    ASSERT_TRUE(playing) << "frame " << frame;
  }
}

TEST_F(PatternTest, ALongOffsetLandsWhereTheSkipsWouldEnd) {
  struct Case {
    bool pingpong;
    float offset;
    int current;
    bool backwards;
    float timer;
  };
  // Three 0.25 s movements: a round is 0.75 s (1.5 s with ping-pong: 0 1 2 2 1 0).
  for (const Case& c : {Case{false, 10.1f, 1, false, 0.1f}, Case{true, 10.1f, 1, true, 0.1f},
                        Case{false, 1000.3f, 2, false, 0.05f}, Case{true, 0.8f, 2, true, 0.05f}}) {
    auto go = Engine::GameObject::Create("Sequence");
    go->SetActive(false);
    for (int i = 0; i < 3; ++i) go->AddComponent<PatternMovement>()->m_duration = 0.25f;
    auto pattern = go->AddComponent<Pattern>();
    pattern->m_timeOffset = c.offset;
    pattern->m_pingpong = c.pingpong;
    pattern->m_playOnStart = false;
    go->SetActive(true);
    pattern->PlayPattern();
    EXPECT_EQ(pattern->Current(), c.current) << c.offset;
    EXPECT_EQ(pattern->BackWards(), c.backwards) << c.offset;
    EXPECT_NEAR(pattern->Movements()[static_cast<size_t>(c.current)]->Timer(), c.timer, 2e-3f) << c.offset;
    EXPECT_TRUE(pattern->Movements()[static_cast<size_t>(c.current)]->IsActive()) << c.offset;
  }
}

TEST_F(PatternTest, ZeroLengthMovementsKeepThePatternPlayingWithoutHanging) {
  // Nothing can consume the carried time: each movement plays, ends on its next update and hands
  // on, so the step returns and the pattern is still playing.
  auto pattern = MakePattern(3, true, 0.0f);
  pattern->m_timeOffset = 0.5f;
  for (int frame = 0; frame < 5; ++frame) {
    world.Step();
    bool playing = false;
    for (const auto& m : pattern->Movements()) playing = playing || m->IsActive();
    EXPECT_TRUE(playing) << "frame " << frame;
  }
}

}  // namespace
