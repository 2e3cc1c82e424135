/*
 * Runs a timer widget in a stepped test world and checks its label, its end callback and the
 * actions bound to particular seconds. The fixture builds the timer on an inactive object, so a
 * test can add actions before activating it; activation is when they get sorted. Time then moves
 * only through the world's steps of a quarter second, and results are read from the label text or
 * from the marks that the bound method records.
 */
#include "gameplay/timer/timer_widget.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/method_registry.h"
#include "platform/testing/test_world.h"
#include "platform/ui/rect_transform.h"

namespace {

using PlumekGameplay::TimerWidget;
using Format = TimerWidget::Format;

// Records the seconds at which its Mark method was called through a bound action.
struct Marker : Engine::Component {
  // Static, so marks can be read without finding the component, but they also outlive a test; the
  // fixture clears them each time.
  static inline std::vector<int> s_marks;
  void Mark() { s_marks.push_back(TimerWidget::ActionTime()); }
};

class TimerWidgetTest : public ::testing::Test {
protected:
  explicit TimerWidgetTest(float frame = 0.25f) : world(frame) {
    // Bound calls hold a method name as text, so the name must be registered before an action can
    // reach Mark.
    Engine::MethodRegistry::Register("Mark", &Marker::Mark);
    Marker::s_marks.clear();
    auto go = Engine::GameObject::Create("Timer");
    // Kept inactive until the display is assigned and the test has added its actions.
    go->SetActive(false);
    timer = go->AddComponent<TimerWidget>();
    marker = go->AddComponent<Marker>();
    auto label = Engine::GameObject::Create("Label", &go->GetTransform());
    label->AddComponent<Engine::RectTransform>();
    timer->m_display = label->AddComponent<Engine::Text>();
    object = go;
  }
  // Call this before activating the object, because the list is put in order at creation.
  void AddAction(int second) {
    TimerWidget::TimeAction a;
    a.time = second;
    Engine::BoundCall call;
    call.target = object;
    call.method = "Mark";
    a.action.calls.push_back(call);
    timer->m_timeActions.push_back(a);
  }
  std::string Shown() const { return timer->m_display->GetText(); }

  Engine::TestWorld world;
  Engine::Ref<TimerWidget> timer;
  Engine::Ref<Marker> marker;
  Engine::Ref<Engine::GameObject> object;
};

TEST_F(TimerWidgetTest, Formats) {
  struct Case {
    float value;
    Format format;
    const char* text;
  };
  // Fractions are cut off, not rounded: 125.7 becomes 125, or 2 * 60 + 5. Minutes run past 59
  // without an hours field, and the plus-one format shows 1 at zero.
  for (const Case& c : std::vector<Case>{{125.7f, Format::MINUTES_SECONDS, "02:05"},
                                         {0, Format::MINUTES_SECONDS, "00:00"},
                                         {60, Format::MINUTES_SECONDS, "01:00"},
                                         {6000, Format::MINUTES_SECONDS, "100:00"},
                                         {59.99f, Format::SECONDS, "59"},
                                         {2.5f, Format::SECONDS_PLUS_1, "3"},
                                         {0, Format::SECONDS_PLUS_1, "1"}})
    EXPECT_EQ(TimerWidget::FormatTime(c.value, c.format), c.text) << c.value;
}

TEST_F(TimerWidgetTest, CountDownShowsPlusOneAndCallsBackOnce) {
  object->SetActive(true);
  timer->m_displayFormat = Format::SECONDS_PLUS_1;
  int calls = 0;
  timer->StartCountDown(3.0f, [&] { ++calls; });
  std::vector<std::string> shown;
  // Three seconds take 12 frames; the two extra ones would expose a second callback. The first
  // reading comes after a step, at 2.75, so it shows 3 and not 4.
  for (int i = 0; i < 14; ++i) {
    world.Step();
    if (shown.empty() || shown.back() != Shown()) shown.push_back(Shown());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_FLOAT_EQ(timer->GetTime(), 0.0f);
}

TEST_F(TimerWidgetTest, ACallbackCanStartTheNextCountDown) {
  object->SetActive(true);
  timer->m_displayFormat = Format::SECONDS;
  int rounds = 0;
  // The function captures itself by reference so that it can pass itself on; the round counter
  // stops it after one restart.
  std::function<void()> again = [&] {
    if (++rounds < 2) timer->StartCountDown(10.0f, again);
  };
  // Lasts exactly one frame, so the next step both ends it and starts the ten-second one.
  timer->StartCountDown(0.25f, again);
  world.Step();
  EXPECT_EQ(Shown(), "10") << "the new count-down shows in the same frame";
  EXPECT_TRUE(timer->IsRunning());
}

TEST_F(TimerWidgetTest, CountUpResetPauseAndAddTime) {
  object->SetActive(true);
  timer->StartTimer();
  world.StepSeconds(60.0);
  EXPECT_EQ(Shown(), "01:00");
  timer->PauseTimer();
  // Four frames are a full second, enough to change the label if the pause did not hold.
  world.Step(4);
  EXPECT_EQ(Shown(), "01:00");
  timer->AddTime(5);
  timer->ResumeTimer();
  world.Step();
  EXPECT_EQ(Shown(), "01:05");
  timer->Reset();
  // Reset goes back to the starting value of the current direction: 0 when counting up, 30 for the
  // count-down below.
  EXPECT_FLOAT_EQ(timer->GetTime(), 0.0f);
  EXPECT_TRUE(timer->IsRunning());
  timer->StartCountDown(30, {});
  world.Step(8);
  timer->Reset();
  EXPECT_FLOAT_EQ(timer->GetTime(), 30.0f);
}

TEST_F(TimerWidgetTest, ActionsFireAtTheirSecondsLargestFirst) {
  AddAction(10);
  AddAction(20);
  AddAction(10);
  object->SetActive(true);
  ASSERT_EQ(timer->TimeActions().front().time, 20) << "sorted when created";
  timer->StartCountDown(30.0f, {});
  world.StepSeconds(30.5);
  // 20 at its second; the two at 10 at successive changes of the second.
  EXPECT_EQ(Marker::s_marks, (std::vector<int>{20, 10, 9}));
}

TEST_F(TimerWidgetTest, OnACountUpTimerTheFirstFrameCountsAsAChangeOfSecond) {
  AddAction(10);
  object->SetActive(true);
  timer->StartTimer();
  world.Step();
  // The mark is 0, the timer's own second after a quarter-second frame, although the action is set
  // for 10.
  EXPECT_EQ(Marker::s_marks, (std::vector<int>{0}));
}

}  // namespace
