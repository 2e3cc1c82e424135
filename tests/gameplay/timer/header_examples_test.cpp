// The usage block at the top of the timer widget header, compiled and run as it is written there.
// The block sits verbatim between BEGIN and END markers naming its header.
#include <gtest/gtest.h>

#include "gameplay/timer/timer_widget.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(TimerHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/timer/header_examples_test.cpp", "gameplay/timer"),
            std::vector<std::string>{});
}

class Round {
public:
  explicit Round(const Engine::Ref<PlumekGameplay::TimerWidget>& timer) {
    // BEGIN timer_widget.h
    timer->StartCountDown(30.0f, [this] { OnTimeUp(); });
    // END timer_widget.h
  }
  void OnTimeUp() { ++m_timeUps; }
  int m_timeUps = 0;
};

TEST(TimerHeaderExamplesTest, CountDownCallsBackOnceWhenItReachesZero) {
  Engine::TestWorld world{0.5f};
  auto go = Engine::GameObject::Create("Timer");
  go->SetActive(false);
  auto timer = go->AddComponent<PlumekGameplay::TimerWidget>();
  auto label = Engine::GameObject::Create("Label", &go->GetTransform());
  label->AddComponent<Engine::RectTransform>();
  timer->m_display = label->AddComponent<Engine::Text>();
  go->SetActive(true);
  Round round(timer);
  world.StepSeconds(29.0);
  EXPECT_EQ(round.m_timeUps, 0);
  world.StepSeconds(2.0);
  EXPECT_EQ(round.m_timeUps, 1);
}

}  // namespace
}  // namespace HeaderExamples
