#include "core/utils/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using PlumekCore::Utils::FormatGeneral;
using PlumekCore::Utils::FormatGrouped;

TEST(NumberFormatTest, GroupedWholeNumbers) {
  const struct {
    std::int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-1234567, "-1,234,567"},
      {5'000'000'000LL, "5,000,000,000"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.value), c.text) << c.value;
}

TEST(NumberFormatTest, GeneralFloatTextIsTheShortestExactForm) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {2.5f, "2.5"},
      {0.1f, "0.1"},
      {1.4f, "1.4"},  // 1.39999998 as a float: the shortest text that reads back is shown
      {1.0f / 3.0f, "0.33333334"},
      {-3.75f, "-3.75"},
      {12345.678f, "12345.678"},
      {16777216.0f, "16777216"},
      {1e8f, "100000000"},
      {123456789.0f, "123456790"},  // the float is 123456792; eight digits name it
      {1e9f, "1E+09"},
      {1.5e10f, "1.5E+10"},
      {3.4028235e38f, "3.4028235E+38"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {-1.25e-5f, "-1.25E-05"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "∞"},
      {-std::numeric_limits<float>::infinity(), "-∞"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.text;
}

}  // namespace
