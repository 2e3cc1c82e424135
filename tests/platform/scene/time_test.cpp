#include "platform/scene/time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scene/application.h"
#include "platform/testing/test_world.h"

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

TEST(ClockTest, AWindowedRunReadsTheSystemTickCountNotOneStartedAtFirstUse) {
  // Rival names are shuffled from this reading at start-up: a count that started at 0 on first
  // use gave the same names on every start.
  TestWorld world;
  Application::SetHeadless(false);
  const int64_t system = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
  const int64_t tick = Clock::TickCountMs();
  Clock::Shift(10.0);
  const int64_t shifted = Clock::TickCountMs();
  Application::SetHeadless(true);
  EXPECT_NEAR(static_cast<double>(tick), static_cast<double>(system), 1000.0);
  EXPECT_NEAR(static_cast<double>(shifted - tick), 10000.0, 1000.0) << "the clock service shifts it";
}

}  // namespace
