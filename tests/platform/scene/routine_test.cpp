/*
 * Checks when coroutine routines resume, how they end and what they cost in stack. Components
 * append to a log or set a field from their routines; each test starts them, steps a TestWorld and
 * compares the record. StartRoutine runs a routine up to its first real wait before returning, so
 * entries appear before the first Step.
 */
#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

using namespace Engine;

namespace {

struct Runner : Component {
  std::vector<std::string> log;
  Routine Seconds() {
    log.push_back("start");
    co_await WaitSeconds{0.5f};
    log.push_back("after 0.5 s at frame " + std::to_string(Time::FrameCount()));
  }
  Routine Frames() {
    log.push_back("frame " + std::to_string(Time::FrameCount()));
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::FrameCount()));
  }
  Routine Ends() {
    co_await EndOfFrame{};
    log.push_back("end of " + std::to_string(Time::FrameCount()));
  }
  Routine Physics() {
    co_await NextPhysicsStep{};
    log.push_back("physics");
  }
  Routine Child() {
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child done");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent resumed");
  }
  Routine Forever() {
    while (true) {
      log.push_back("tick");
      co_await NextFrame{};
    }
  }
};

class RoutineTest : public ::testing::Test {
protected:
  TestWorld world{1.0f / 10.0f};  // 0.1 s frames; physics at 0.02 s
  Ref<Runner> runner = GameObject::Create("Runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndTimeWaitsUseGameTime) {
  runner->StartRoutine(runner->Seconds());
  EXPECT_EQ(runner->log, std::vector<std::string>{"start"});
  world.Step(5);  // game time at frame starts: 0, .1, .2, .3, .4
  EXPECT_EQ(runner->log.size(), 1u);
  // Five frames reach only 0.4 s; the sixth starts at 0.5 s and ends the wait, which is why the
  // entry names frame 6.
  world.Step(1);
  EXPECT_EQ(runner->log.back(), "after 0.5 s at frame 6");
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndPhysicsStepWaits) {
  // One frame passes first, so Frames logs 1 at its start and 2 on resuming. Resuming follows the
  // phases of the frame, not the order of starting: physics comes before the next-frame wait
  // although it was started last.
  world.Step(1);
  runner->StartRoutine(runner->Frames());
  runner->StartRoutine(runner->Ends());
  runner->StartRoutine(runner->Physics());
  world.Step(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame 1", "physics", "frame 2", "end of 2"}));
}

TEST_F(RoutineTest, AwaitingARoutineWaitsUntilItFinishes) {
  runner->StartRoutine(runner->Parent());
  EXPECT_EQ(runner->log, std::vector<std::string>{"child"});
  world.Step(1);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"child", "child done", "parent resumed"}));
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndWithItsOwner) {
  RoutineHandle handle = runner->StartRoutine(runner->Forever());
  world.Step(1);
  runner->StopRoutine(handle);
  EXPECT_FALSE(handle);
  // Two ticks are logged by now, one from the start and one from the step; further frames must add
  // none.
  world.Step(2);
  EXPECT_EQ(runner->log.size(), 2u);

  runner->StartRoutine(runner->Forever());
  runner->GetGameObject().SetActive(false);
  runner->GetGameObject().SetActive(true);
  world.Step(2);
  EXPECT_EQ(runner->log.size(), 3u) << "deactivation stops routines";

  runner->StartRoutine(runner->Forever());
  EXPECT_EQ(world.Routines().Count(), 1u);
  DestroyImmediate(runner);
  EXPECT_EQ(world.Routines().Count(), 0u);
  world.Step(1);
}

}  // namespace

namespace {

struct Looper : Component {
  int done = 0;
  Routine Quick() { co_return; }
  Routine ManyChildren(int count) {
    // Quick finishes without suspending. Resuming the parent from inside each child's end would
    // nest one call deeper per child, 200000 in all here.
    for (int i = 0; i < count; ++i) co_await Quick();
    done = count;
  }
  Routine Guarded() {
    co_await WaitUntil{[]() -> bool { throw IndexError("no such slot"); }};
    done = -1;
  }
};

TEST(RoutineDepthTest, ManyChildrenThatFinishAtOnceDoNotGrowTheStack) {
  TestWorld world;
  auto looper = GameObject::Create("L")->AddComponent<Looper>();
  looper->StartRoutine(looper->ManyChildren(200000));
  EXPECT_EQ(looper->done, 200000);
}

TEST(RoutineDepthTest, AConditionThatThrowsEndsItsRoutine) {
  TestWorld world;
  auto looper = GameObject::Create("L")->AddComponent<Looper>();
  looper->StartRoutine(looper->Guarded());
  // Two frames, so that a routine left alive would evaluate the condition again and log a second
  // error.
  world.Step(2);
  EXPECT_EQ(looper->done, 0);
  EXPECT_EQ(world.Routines().Count(), 0u);
  EXPECT_EQ(Log::ErrorCount(), 1);
}

}  // namespace
