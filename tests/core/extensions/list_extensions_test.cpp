/*
 * Checks that an in-place shuffle moves every element, by collecting the orders of a three-element
 * list and by following the permutation of a forty-element one, and that lists with fewer than two
 * elements come back unchanged.
 */
#include "core/extensions/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/testing/test_world.h"

namespace {

using PlumekCore::Extensions::ListExtensions;

TEST(ListExtensionsTest, ShuffleNeverLeavesAnElementInPlace) {
  Engine::TestWorld world;
  std::set<std::vector<char>> seen;
  // Two hundred rounds give a fair shuffle ample chance to produce both orders; the set comparison
  // then fails on a forbidden order as well as on one that never turned up.
  for (int round = 0; round < 200; ++round) {
    std::vector<char> list{'a', 'b', 'c'};
    ListExtensions::Shuffle(list);
    seen.insert(list);
  }
  // The only orders without a fixed element are the two rotations.
  EXPECT_EQ(seen, (std::set<std::vector<char>>{{'b', 'c', 'a'}, {'c', 'a', 'b'}}));

  for (int round = 0; round < 50; ++round) {
    std::vector<int> list(40);
    for (int i = 0; i < 40; ++i) list[static_cast<size_t>(i)] = i;
    ListExtensions::Shuffle(list);
    for (int i = 0; i < 40; ++i) ASSERT_NE(list[static_cast<size_t>(i)], i);
    // A single cycle: following the permutation from 0 visits all 40 places.
    int at = 0, steps = 0;
    do {
      at = list[static_cast<size_t>(at)];
      ++steps;
    } while (at != 0);
    // Two separate cycles of 20 would also move every element, but give 20 steps here.
    EXPECT_EQ(steps, 40);
  }
}

TEST(ListExtensionsTest, ShortListsAndPairs) {
  Engine::TestWorld world;
  std::vector<std::string> empty, one{"x"}, two{"x", "y"};
  ListExtensions::Shuffle(empty);
  ListExtensions::Shuffle(one);
  ListExtensions::Shuffle(two);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(one, std::vector<std::string>{"x"});
  EXPECT_EQ(two, (std::vector<std::string>{"y", "x"}));
}

}  // namespace
