/*
 * Checks enum lists at compile time and at run time: counting, walking, indexing and naming all
 * follow the list given to the macro, not the numeric values. The enums are declared first, then
 * listed, then queried by the assertions and tests.
 */
#include "platform/scene/enum_range.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Kind : int { RED = 0, GREEN = 1, BLUE = 2 };
enum class Sparse : int { ONE = 1, FOUR = 4, NINE = 9 };
enum class Counted : int { A = 0, B = 1, NUM = 2 };

}  // namespace

// Sparse is listed out of numeric order on purpose, so code that sorted by value would put ONE
// first and fail. NUM is named apart from A and B, which keeps it out of the count and the name
// list.
ENGINE_ENUM(Kind, RED, GREEN, BLUE)
ENGINE_ENUM(Sparse, FOUR, ONE, NINE)
ENGINE_ENUM_WITH_COUNT(Counted, NUM, A, B)

namespace {

using namespace Engine;

static_assert(EnumCount<Kind>() == 3);
static_assert(EnumCount<Counted>() == 2, "the counter is no value");
static_assert(EnumName(Kind::GREEN) == "GREEN");
static_assert(EnumFromName<Sparse>("NINE") == Sparse::NINE);
static_assert(!ListedEnum<int>);

TEST(EnumRangeTest, ValuesWalkInTheListedOrderAndIndexTheirArray) {
  EXPECT_EQ(std::vector<Sparse>(EnumValues<Sparse>().begin(), EnumValues<Sparse>().end()),
            (std::vector<Sparse>{Sparse::FOUR, Sparse::ONE, Sparse::NINE}));
  EnumArray<Sparse, int> slots;
  EXPECT_EQ(slots.size(), 3u) << "sized from the list, not from the largest value";
  slots[Sparse::NINE] = 7;
  // NINE stands third in the list, hence slot 2 although its value is 9.
  EXPECT_EQ(slots.slots[2], 7);
  // The index of an unlisted value is the count, here 3, one past the last slot; the subscript
  // turns that into an exception.
  EXPECT_EQ(EnumIndex(static_cast<Sparse>(5)), EnumCount<Sparse>()) << "an unlisted value has no place";
  EXPECT_THROW(slots[static_cast<Sparse>(5)], std::out_of_range);
}

TEST(EnumRangeTest, NamesGoBothWaysExactly) {
  struct Case {
    const char* name;
    std::optional<Kind> value;
  };
  for (const Case& c : {Case{"RED", Kind::RED}, Case{"BLUE", Kind::BLUE}, Case{"blue", std::nullopt},
                        Case{"", std::nullopt}, Case{"RED ", std::nullopt}}) {
    EXPECT_EQ(EnumFromName<Kind>(c.name), c.value) << c.name;
    if (c.value) {
      EXPECT_EQ(EnumName(*c.value), c.name);
    }
  }
  EXPECT_EQ(EnumName(static_cast<Kind>(9)), "");
  EXPECT_EQ(EnumNameList<Counted>(), "A, B");
}

}  // namespace
