#include "gameplay/utilities/math_helper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MathHelperTest, MapFloat) {
  struct Case {
    float value, inMin, inMax, outMin, outMax, unclamped, clamped;
  };
  // A falling output range: the clamped form compares with outMin first, so it always gives outMin.
  for (const Case& c : std::vector<Case>{{15, 10, 20, 0, 100, 50, 50},
                                         {25, 10, 20, 0, 100, 150, 100},
                                         {5, 10, 20, 0, 100, -50, 0},
                                         {0.5f, 0, 1, -1, 1, 0, 0},
                                         {12, 10, 20, 100, 0, 80, 100}}) {
    EXPECT_FLOAT_EQ(MathHelper::MapFloatUnclamped(c.value, c.inMin, c.inMax, c.outMin, c.outMax), c.unclamped) << c.value;
    EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(c.value, c.inMin, c.inMax, c.outMin, c.outMax), c.clamped) << c.value;
  }
}

}  // namespace
