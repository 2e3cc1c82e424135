/*
 * Checks the epoch time helpers against a fixed clock and the conversion of epoch milliseconds to
 * a date.
 */
#include "core/bootstrap/time_utils.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace {

using PlumekCore::Utils::TimeUtils;

TEST(TimeUtilsTest, EpochSecondsTruncateTheMilliseconds) {
  Engine::TestWorld world;
  struct Case {
    int64_t utcMs;
    int64_t seconds;
  };
  for (Case c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{1999, 1}, Case{1'800'000'001'999, 1'800'000'001}}) {
    Engine::Clock::SetFixedUtcMs(c.utcMs);
    EXPECT_EQ(TimeUtils::GetEpochTimeMills(), c.utcMs);
    EXPECT_EQ(TimeUtils::GetEpochTimeSeconds(), c.seconds) << c.utcMs;
  }
  Engine::Clock::SetFixedUtcMs(1999);
  // The shift adds 60 s to 1999 ms, giving 61999 ms, which truncates to 61.
  Engine::Clock::Shift(60.0);
  EXPECT_EQ(TimeUtils::GetEpochTimeSeconds(), 61) << "follows the shifted clock";
}

TEST(TimeUtilsTest, DateFromEpochMilliseconds) {
  using namespace std::chrono;
  // 1970 has 365 days, so this is 1 January 1971 plus 1500 ms, which must survive the conversion.
  auto date = TimeUtils::GetDateTimeFromEpochTime(86'400'000LL * 365 + 1500);
  auto day = floor<days>(date);
  EXPECT_EQ(year_month_day(day), year_month_day(year(1971), month(1), std::chrono::day(1)));
  EXPECT_EQ((date - day).count(), 1500);
}

}  // namespace
