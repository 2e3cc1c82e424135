/*
 * Checks three ways of writing a number as text, each against a table of values and exact strings:
 * whole numbers with thousands separators, shortened amounts with a unit suffix, and floats in
 * their shortest form. AbbreviatedForms is tested beside FormatAbbreviated because it lists the
 * shortened texts of one value, longest first.
 */
#include "core/utils/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using PlumekCore::Utils::AbbreviatedForms;
using PlumekCore::Utils::FormatAbbreviated;
using PlumekCore::Utils::FormatGeneral;
using PlumekCore::Utils::FormatGrouped;

TEST(NumberFormatTest, GroupedWholeNumbers) {
  // The smallest 64-bit value is its own case because its magnitude, 9223372036854775808, does not
  // fit the signed type, so plain negation would overflow.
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

TEST(NumberFormatTest, AbbreviationsCutTowardZeroAndNeverClaimMore) {
  // digits counts the leading digits kept, before and after the point together: 12345 with 3 gives
  // 12.3K. Zeros at the end of the fraction are dropped, so 1000 gives 1K, not 1.00K.
  const struct {
    std::int64_t value;
    int digits;
    const char* text;
  } cases[] = {
      {0, 3, "0"},
      {999, 3, "999"},
      {1000, 3, "1K"},
      {1999, 3, "1.99K"},
      {12345, 3, "12.3K"},
      {123456, 3, "123K"},
      {999999, 3, "999K"},  // not "1000K" nor "1M": cut, not rounded
      {1310455, 3, "1.31M"},
      {1310455, 2, "1.3M"},
      {1310455, 1, "1M"},
      {1050000, 3, "1.05M"},  // a zero inside the fraction stays
      {4200000000LL, 3, "4.2B"},
      {7'000'000'000'000LL, 3, "7T"},
      {2'500'000'000'000'000LL, 3, "2.5Qa"},
      {std::numeric_limits<std::int64_t>::max(), 3, "9.22Qi"},
      {std::numeric_limits<std::int64_t>::max(), 1, "9Qi"},
      {-1310455, 3, "-1.31M"},
      {std::numeric_limits<std::int64_t>::min(), 3, "-9.22Qi"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatAbbreviated(c.value, c.digits), c.text) << c.value << " " << c.digits;
  EXPECT_TRUE(AbbreviatedForms(999).empty()) << "nothing shorter than three digits";
  EXPECT_EQ(AbbreviatedForms(1310455), (std::vector<std::string>{"1.31M", "1.3M", "1M"}));
  // Three digits would give 4.20B, which shortens to 4.2B, the same as two digits; hence two forms
  // and not three.
  EXPECT_EQ(AbbreviatedForms(4200000000LL), (std::vector<std::string>{"4.2B", "4B"})) << "each form once";
  EXPECT_EQ(AbbreviatedForms(250000), (std::vector<std::string>{"250K"}));
}

TEST(NumberFormatTest, GeneralFloatTextIsTheShortestExactForm) {
  // The cases bracket both switches to an exponent: 1e8 is still written out and 1e9 is not,
  // 0.0001 is written out and 0.00001 is not. The exponent has a sign and at least two digits, and
  // negative zero keeps its sign.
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
