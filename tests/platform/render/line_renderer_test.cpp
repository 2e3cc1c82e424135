/*
 * Drives a line's position count through growing, emptying and refused negative values, first with
 * the assert throwing and then with a handler that records the failure and returns.
 */
#include "platform/render/line_renderer.h"
#include "platform/scene/assert.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

TEST(LineRenderer, PositionCountKeepsThePointsItHasAndANegativeCountFailsAnAssert) {
  TestWorld world;
  auto go = GameObject::Create("Line");
  auto line = go->AddComponent<LineRenderer>();
  line->SetPositions({{1, 2, 3}});
  line->SetPositionCount(3);
  ASSERT_EQ(line->PositionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), glm::vec3(1, 2, 3));
  EXPECT_EQ(line->GetPosition(2), glm::vec3(0)) << "new positions are at the origin";
  line->SetPositionCount(0);
  EXPECT_EQ(line->PositionCount(), 0);
  // Leaves a non-zero count, so a refused call that emptied the line would show up in the checks
  // below.
  line->SetPositionCount(2);

  EXPECT_THROW(line->SetPositionCount(-1), AssertionError);
  EXPECT_EQ(line->PositionCount(), 2) << "a refused count leaves the line as it was";

  // Under a handler that returns, the call still changes nothing.
  std::vector<Assert::Failure> failures;
  Assert::SetHandler([&](const Assert::Failure& f) { failures.push_back(f); });
  line->SetPositionCount(-5);
  // Unset before the fatal check below, which may leave the test early: the handler holds a
  // reference to the local `failures`.
  Assert::SetHandler(nullptr);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].message.find("-5"), std::string::npos) << failures[0].Text();
  EXPECT_EQ(line->PositionCount(), 2);
}
