// The charconv stand-ins of the browser build, held to the desktop's standard library: the same
// characters for every value written, the same value and end for every token read.
#include "platform/scene/compat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// With no format passed, the pack is empty and both writers pick their default form. A failed
// ASSERT leaves this helper but not the test that called it, so the remaining formats and values
// are still compared.
template <class F, class... Format>
void ExpectSameWriting(F value, Format... format) {
  // Fixed notation spends a character on each decimal place: the largest float, about 3.4e38,
  // takes 39 digits, which 512 holds with ample room.
  char expected[512];
  char actual[512];
  auto e = std::to_chars(expected, expected + sizeof expected, value, format...);
  auto a = Engine::Compat::FallbackToChars(actual, actual + sizeof actual, value, format...);
  ASSERT_EQ(e.ec, a.ec) << value;
  ASSERT_EQ(std::string(expected, e.ptr), std::string(actual, a.ptr)) << std::hexfloat << value;
}

template <class F>
void ExpectSameReading(const std::string& text) {
  // Both outputs start from the same odd number because std::from_chars leaves its output
  // untouched on failure. After "abc" both must still hold -12345; a fallback that stored 0 would
  // be caught.
  F expected = F(-12345);
  F actual = F(-12345);
  auto e = std::from_chars(text.data(), text.data() + text.size(), expected);
  auto a = Engine::Compat::FallbackFromChars(text.data(), text.data() + text.size(), actual);
  EXPECT_EQ(e.ec, a.ec) << '"' << text << '"';
  EXPECT_EQ(e.ptr - text.data(), a.ptr - text.data()) << '"' << text << '"';
  // NaN equals nothing, itself included, so being NaN is enough here. Other values are compared by
  // their bits, which tells -0 from 0 where == would not.
  if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
  else EXPECT_EQ(std::bit_cast<uint64_t>(static_cast<double>(expected)), std::bit_cast<uint64_t>(static_cast<double>(actual)))
         << '"' << text << '"';
}

template <class F>
std::vector<F> Samples(uint64_t seed) {
  using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
  std::mt19937_64 random(seed);
  std::vector<F> values = {F(1), F(0.1), F(0.5), F(1e-7), F(123456789), F(1e20), F(3.0e-5), F(2.5),
                           std::numeric_limits<F>::min(), std::numeric_limits<F>::max(),
                           std::numeric_limits<F>::denorm_min(), std::numeric_limits<F>::epsilon()};
  for (int e = -60; e <= 70; ++e) values.push_back(std::ldexp(F(1), e));  // powers of two
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach the whole exponent range, subnormals included; for float the cast keeps
    // the low 32 bits. NaN and infinity are dropped, partly because the round trip below compares
    // with ==, which NaN would fail.
    F f = std::bit_cast<F>(static_cast<Bits>(random()));
    if (std::isfinite(f)) values.push_back(f);
  }
  // Values of everyday size, where fixed and scientific compete.
  std::uniform_real_distribution<double> everyday(-1e7, 1e7);
  // The divisor cycles from 1 to 1e11, so i = 3 gives magnitudes up to 10000 and i = 11 up to
  // 0.0001.
  for (int i = 0; i < 5000; ++i) values.push_back(static_cast<F>(everyday(random) / std::pow(10.0, i % 12)));
  return values;
}

TEST(Compat, FloatWritingMatchesTheStandardLibrary) {
  for (float v : Samples<float>(1)) {
    ExpectSameWriting(v);
    ExpectSameWriting(v, std::chars_format::scientific);
    ExpectSameWriting(v, std::chars_format::fixed);
  }
}

TEST(Compat, DoubleWritingMatchesTheStandardLibrary) {
  for (double v : Samples<double>(2)) {
    ExpectSameWriting(v);
    ExpectSameWriting(v, std::chars_format::scientific);
  }
}

TEST(Compat, SpecialValuesAreWrittenAsTheStandardLibraryWritesThem) {
  // Samples filters out infinities and lists no zero, so they are covered here; -0.0 must keep its
  // sign.
  for (double v : {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    ExpectSameWriting(v);
    ExpectSameWriting(v, std::chars_format::scientific);
    ExpectSameWriting(static_cast<float>(v));
  }
  char small[4];
  // The shortest text, "0.125", needs five characters and the buffer has four.
  auto r = Engine::Compat::FallbackToChars(small, small + sizeof small, 0.125);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(Compat, ReadingMatchesTheStandardLibrary) {
  // Many tokens are valid only in part, so the end pointer matters as much as the value: "1e+x"
  // reads 1 and stops before the e, "0x1p3" reads 0 and stops at the x, "1,5" stops at the comma.
  // A leading plus or blank matches nothing. "3.4028236e38" overflows float but not double.
  const std::vector<std::string> tokens = {
      "0", "-0", "1", "1.5", ".5", "5.", "-.5", "1e5", "1E-5", "1e", "1e+", "1e+x", "1.5e3x", "+1", " 1", "", "-",
      ".", "abc", "inf", "-inf", "INFINITY", "infinit", "nan", "NaN(123)", "nan(", "nan(x y)", "0x1p3", "00012",
      "1e400", "-1e400", "1e-400", "3.4028236e38", "1e-46", "123456789012345678901234567890",
      "0.1000000000000000055511151231257827", "1.17549435e-38", "4.9406564584124654e-324", "1,5"};
  for (const auto& t : tokens) {
    ExpectSameReading<float>(t);
    ExpectSameReading<double>(t);
  }
}

TEST(Compat, EveryWrittenValueReadsBack) {
  for (double v : Samples<double>(3)) {
    char buffer[512];
    auto w = Engine::Compat::FallbackToChars(buffer, buffer + sizeof buffer, v);
    double back = 0;
    // The end comes from w.ptr, since to_chars style writing adds no terminator and the rest of
    // the buffer is uninitialised.
    auto r = Engine::Compat::FallbackFromChars(buffer, w.ptr, back);
    ASSERT_EQ(r.ec, std::errc());
    ASSERT_EQ(r.ptr, w.ptr);
    ASSERT_EQ(back, v);
  }
}

}  // namespace
