/*
 * Checks the frame-time statistics of the report. FrameTimes is compared with percentiles computed
 * by sorting the raw samples, within a tolerance, while its maximum must match exactly.
 * EventFrameTimes is driven frame by frame through Before(), counter increments and After(), and
 * must file each time under the kinds of event whose counters moved.
 */
#include "app/report.h"

#include "platform/scene/counters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

namespace {

// The exact sample at rank ceil(q × n) of the sorted list.
double Exact(std::vector<double> samples, double q) {
  std::sort(samples.begin(), samples.end());
  // Ranks start at 1, and the lower bound keeps the index valid if the product is 0. For the three
  // samples 0, 0, 5, p50 has rank ceil(1.5) = 2 and gives 0, while p95 has rank ceil(2.85) = 3 and
  // gives 5.
  const size_t rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size()))));
  return samples[rank - 1];
}

TEST(FrameTimesTest, PercentilesAreWithinFourPerMilleOfTheExactSampleAndTheMaximumIsExact) {
  // The fixed seed makes the generator repeat the same sequence in each run, so a failure can be
  // reproduced.
  std::mt19937 random(5);
  std::lognormal_distribution<double> frame(std::log(0.2), 0.8);  // mostly 0.1 to 1 ms, a tail to 10
  const std::vector<std::vector<double>> runs = {
      {16.7},
      {0.0, 0.0, 5.0},
      {0.0001, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 1000.0, 60000.0},
      [&] {
        std::vector<double> many(100000);
        for (double& v : many) v = frame(random);
        return many;
      }(),
  };
  for (const auto& samples : runs) {
    SCOPED_TRACE(samples.size());
    App::FrameTimes times;
    for (double v : samples) times.Add(v);
    const nlohmann::json summary = times.Summary();
    for (const auto& [name, q] : {std::pair{"p50", 0.50}, {"p95", 0.95}, {"p99", 0.99}}) {
      const double exact = Exact(samples, q);
      // The tolerance is relative, about 0.067 ms at 16.7 ms; the small constant leaves room for
      // rounding when the exact value is 0.
      EXPECT_NEAR(summary[name].get<double>(), exact, exact * 0.004 + 1e-6) << name;
    }
    EXPECT_EQ(summary["max"].get<double>(), *std::max_element(samples.begin(), samples.end()));
  }
}

TEST(FrameTimesTest, NoSamplesGiveZerosAndUnusableOnesCountAsZero) {
  App::FrameTimes none;
  EXPECT_EQ(none.Summary(), nlohmann::json({{"p50", 0.0}, {"p95", 0.0}, {"p99", 0.0}, {"max", 0.0}}));
  App::FrameTimes odd;
  // The negative time and the NaN are kept as zeros, not dropped: the samples become 0, 0, 2,
  // whose middle one is 0. With only the 2 left, p50 could not be 0.
  for (double v : {-1.0, std::nan(""), 2.0}) odd.Add(v);
  EXPECT_EQ(odd.Summary()["p50"], 0.0);
  EXPECT_EQ(odd.Summary()["max"], 2.0);
}

TEST(EventFrameTimesTest, AFrameCountsUnderEveryEventItSawAndOnlyEventlessFramesArePlain) {
  // The counters are process-wide, so they are cleared here and again at the end to keep this test
  // and others in the same process apart.
  Engine::Counters::Reset();
  App::EventFrameTimes times;
  struct Frame {
    std::vector<const char*> counters;  // what happened in it
    double ms;
  };
  const Frame frames[] = {{{}, 1.0},
                          {{"objects_spawned"}, 2.0},
                          {{"rocket_blasts"}, 8.0},
                          {{"objects_converted", "objects_removed"}, 3.0},
                          {{"objects_converted", "rocket_blasts"}, 9.0},
                          {{}, 1.5}};
  for (const Frame& f : frames) {
    // Increments have to fall between Before() and After() to count for the frame.
    times.Before();
    for (const char* counter : f.counters) Engine::Counters::Add(counter);
    times.After(f.ms);
  }
  const nlohmann::json summary = times.Summary();
  // The six frames give eight entries because two of them saw two kinds: the 9 ms frame is the
  // maximum of both conversion and blast, and the 3 ms one counts as conversion and removal. Plain
  // holds just the 1.0 and 1.5 ms frames.
  for (const auto& [kind, count, max] : {std::tuple{"spawn", 1, 2.0}, {"conversion", 2, 9.0}, {"removal", 1, 3.0},
                                         {"blast", 2, 9.0}, {"plain", 2, 1.5}}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(summary[kind]["frames"], count);
    EXPECT_EQ(summary[kind]["max"], max);
  }
  Engine::Counters::Reset();
}

}  // namespace
