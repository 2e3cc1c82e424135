/*
 * Follows a failed ENGINE_ASSERT along its three routes: thrown to a direct caller, caught and
 * logged when it happens in a component's hook, and passed to a replaced handler that lets the
 * caller continue. The handler is shared by the whole process, so the last test ends by restoring
 * it.
 */
#include "platform/scene/assert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/reset_list.h"
#include "platform/testing/test_world.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {

// The macro yields the condition's value, so the fallback of 0 is reached only when the handler
// returns; the default one throws first.
int Half(int even) {
  if (!ENGINE_ASSERT(even % 2 == 0, "odd value " + std::to_string(even))) return 0;
  return even / 2;
}

struct Halver : Component {
  void OnUpdate() override { Half(3); }
};

TEST(AssertTest, AFailedCheckThrowsNamingTheConditionAndTheLineAndAHookLogsItAsOneError) {
  TestWorld world;
  EXPECT_EQ(Half(4), 2);
  try {
    Half(3);
    FAIL() << "no throw";
  } catch (const AssertionError& e) {
    EXPECT_THAT(e.what(), HasSubstr("assert_test.cpp:"));
    EXPECT_THAT(e.what(), HasSubstr("assertion `even % 2 == 0` failed: odd value 3"));
  }

  LogCapture log;
  // The exception must not escape Step: it becomes a single error that names the object whose hook
  // threw.
  GameObject::Create("Cutter")->AddComponent<Halver>();
  world.Step();
  ASSERT_EQ(log.Errors().size(), 1u) << log.Text();
  EXPECT_THAT(log.Errors()[0], HasSubstr("AssertionError"));
  EXPECT_THAT(log.Errors()[0], HasSubstr("odd value 3"));
  EXPECT_THAT(log.Errors()[0], HasSubstr("\"Cutter\""));
}

TEST(AssertTest, AReplacedHandlerSeesTheFailureAndTheCallerFallsBack) {
  TestWorld world;
  std::vector<Assert::Failure> failures;
  Assert::SetHandler([&](const Assert::Failure& f) { failures.push_back(f); });
  EXPECT_EQ(Half(5), 0);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].condition, "even % 2 == 0");
  EXPECT_EQ(failures[0].message, "odd value 5");
  EXPECT_GT(failures[0].line, 0);

  // This also drops the handler that refers to the local vector before that vector goes out of
  // scope.
  ResetList::ResetAll();
  EXPECT_THROW(Half(5), AssertionError) << "the reset list restores the throwing handler";
}

}  // namespace
