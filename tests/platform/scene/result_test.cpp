/*
 * Checks how results carry a value or an error message through layers of callers. Parse, Boxed and
 * Check return different value types and pass failures upwards, so a message seen at the top
 * proves that it survived each conversion.
 */
#include "platform/scene/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "platform/scene/status.h"

using namespace Engine;

namespace {

Result<int> Parse(const std::string& text) {
  if (text.empty()) return Fail("empty text");
  if (text == "?") return Fail("");
  // std::stoi throws on text that is no number, so the tests pass only numerals, "" or "?".
  return std::stoi(text);
}

// A failure passes up through callers of other value types without being retyped by hand.
Result<std::unique_ptr<int>> Boxed(const std::string& text) {
  auto number = Parse(text);
  // AsFailure drops the value type and keeps the message, which lets a failed Result<int> become a
  // failed Result of a pointer.
  if (!number) return number.AsFailure();
  return std::make_unique<int>(*number);
}

Status Check(const std::string& text) {
  if (auto boxed = Boxed(text); !boxed) return boxed.AsFailure();
  return Status::Ok();
}

TEST(ResultTest, ValuesFailuresAndTheirMessagesPassThroughEveryShape) {
  static_assert(std::is_same_v<Status, Result<void>>);
  auto seven = Parse("7");
  ASSERT_TRUE(seven);
  EXPECT_EQ(*seven, 7);
  EXPECT_TRUE(seven.Error().empty());

  auto boxed = Boxed("12");
  ASSERT_TRUE(boxed.IsOk());
  // A unique_ptr cannot be copied, so the result has to be an rvalue for Value to give it up.
  std::unique_ptr<int> taken = std::move(boxed).Value();  // move-only values leave the result
  EXPECT_EQ(*taken, 12);

  EXPECT_EQ(Boxed("").Error(), "empty text");
  // The message starts in Parse and passes through Boxed and Check unchanged.
  EXPECT_EQ(Check("").Error(), "empty text");
  EXPECT_FALSE(Check(""));
  EXPECT_TRUE(Check("3"));
  EXPECT_EQ(Parse("?").Error(), "unknown error") << "a failure always says something";
  EXPECT_EQ(Status::Fail("").Error(), "unknown error");
}

TEST(ResultTest, ReadingTheValueOfAFailureThrowsAndValueOrFallsBack) {
  auto failed = Parse("");
  EXPECT_THROW((void)failed.Value(), std::logic_error);
  EXPECT_THROW((void)*failed, std::logic_error);
  EXPECT_EQ(failed.ValueOr(-1), -1);
  EXPECT_EQ(Parse("5").ValueOr(-1), 5);
}

}  // namespace
