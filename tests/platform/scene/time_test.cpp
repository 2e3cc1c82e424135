#include "platform/scene/time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scene/application.h"
#include "platform/scene/test_world.h"

using namespace Engine;

namespace {

TEST(ClockTest, TickCountFollowsGameTimeInHeadlessRunsAndTakesTheShift) {
  TestWorld world;
  ASSERT_TRUE(Application::IsHeadless());
  EXPECT_EQ(Clock::TickCountMs(), 0);
  world.Step(91);  // game time stands at the start of the 91st frame: 90 frames of 1/60 s
  EXPECT_EQ(Clock::TickCountMs(), 1500);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(Clock::TickCountMs(), 1500) << "wall time does not leak in";
  Clock::Shift(2.5);
  EXPECT_EQ(Clock::TickCountMs(), 4000);
}

TEST(ClockTest, SameFramesGiveTheSameTickCountInEveryRun) {
  auto run = [](int frames) {
    TestWorld world;
    world.Step(frames);
    return Clock::TickCountMs();
  };
  EXPECT_EQ(run(37), run(37));
  EXPECT_LT(run(10), run(11));
}

TEST(ClockTest, AWindowedRunCountsWallTime) {
  TestWorld world;
  Application::SetHeadless(false);
  const int64_t before = Clock::TickCountMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int64_t after = Clock::TickCountMs();
  Application::SetHeadless(true);
  EXPECT_GE(after - before, 19);
}

}  // namespace
