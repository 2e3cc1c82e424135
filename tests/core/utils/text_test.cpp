/*
 * Checks strict parsing of decimal text into 64 bits, where the whole text must be the number, and
 * the wrapping of text in double quotes.
 */
#include "core/utils/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using PlumekCore::Utils::ParseDecimalInt64;

TEST(ParseDecimalInt64, AcceptsOneOptionalSignAndDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // The range is lopsided: 9223372036854775808 is refused without a sign but accepted after "-".
  // Leading zeros pass; spaces on either side do not.
  const Case cases[] = {
      {"0", 0},
      {"-17", -17},
      {"+17", 17},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"-+5", std::nullopt},
      {"--5", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12ab", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) {
    // 42 is no case's expected value, so finding it afterwards shows that a failed parse wrote
    // nothing.
    std::int64_t out = 42;
    const bool ok = ParseDecimalInt64(c.text, out);
    EXPECT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(out, c.expected.value_or(42)) << '"' << c.text << "\": untouched on failure";
  }
}

TEST(Quoted, WrapsTheTextInDoubleQuotes) {
  EXPECT_EQ(PlumekCore::Utils::Quoted("simple_bank_money"), "\"simple_bank_money\"");
  // Empty text still yields the pair of quotes, not an empty string.
  EXPECT_EQ(PlumekCore::Utils::Quoted(""), "\"\"");
}

}  // namespace
