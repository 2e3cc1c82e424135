/*
 * Checks that log sinks nest: a capture takes over from the current sink, hands lines on only when
 * asked to, and gives the sink back when its scope ends. Error counting and the reset list are
 * checked against the same chain.
 */
#include "platform/scene/log.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/scene/reset_list.h"
#include "platform/testing/test_world.h"

using namespace Engine;

namespace {

TEST(LogTest, ACaptureReadsEveryLineAsWrittenAndHandsBackTheSinkItReplaced) {
  TestWorld world;
  std::vector<std::string> outer;
  // Installed before the captures so that the test can see when lines reach it and when they do
  // not.
  Log::SetSink([&](Log::Level, const std::string& line) { outer.push_back(line); });
  {
    LogCapture log;
    auto path = GameObject::Create("Path");
    Log::Error("Spline is null", path);
    Log::Debug("step");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"error: Spline is null (object \"Path\")", "debug: step"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"error: Spline is null (object \"Path\")"}));
    EXPECT_TRUE(log.Contains("Spline"));
    EXPECT_TRUE(outer.empty()) << "a capture keeps lines from the sink it replaced";
    {
      LogCapture inner(/*passThrough=*/true);
      Log::Warning("twice");
      EXPECT_EQ(inner.Text(), "warning: twice\n");
    }
    EXPECT_TRUE(log.Contains("twice")) << "a pass-through capture hands lines on";
  }
  Log::Error("after");
  EXPECT_EQ(outer, (std::vector<std::string>{"error: after"})) << "the replaced sink is back";
  // "Spline is null" and "after" make two; the debug and warning lines do not count.
  EXPECT_EQ(Log::ErrorCount(), 2) << "errors count whatever the sink";

  // The sink holds outer by reference, so it must not stay installed beyond this test. The new
  // capture comes after the reset, which would otherwise replace its sink as well.
  ResetList::ResetAll();
  LogCapture fresh;
  Log::Error("fresh");
  EXPECT_EQ(outer.size(), 1u) << "the reset list restores the default sink";
  EXPECT_TRUE(fresh.Contains("fresh"));
}

}  // namespace
