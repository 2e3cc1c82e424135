/*
 * Checks that the manager shuffles its 253 names, deals each list entry once and then begins again
 * in the same order without a new shuffle.
 */
#include "gameplay/ranking/random_ai_name_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::RandomAINameManager;

TEST(RandomAINameManagerTest, DealsEveryEntryOnceThenTheSameOrderAgain) {
  Engine::TestWorld world;
  auto names = RandomAINameManager::Instance();
  ASSERT_EQ(names->NameList().size(), 253u);
  EXPECT_NE(names->NameList(), RandomAINameManager::BuiltInPool()) << "shuffled when set up";
  // Names are counted, not just collected, so a repeated entry in the pool must be dealt as often
  // as it occurs.
  std::map<std::string, int> dealt, expected;
  std::vector<std::string> first;
  for (const std::string& n : RandomAINameManager::BuiltInPool()) ++expected[n];
  for (int i = 0; i < 253; ++i) {
    first.push_back(names->GetRandomName());
    ++dealt[first.back()];
  }
  EXPECT_EQ(dealt, expected);
  EXPECT_EQ(names->GetRandomName(), first[0]);
  EXPECT_EQ(names->GetRandomName(), first[1]);
}

}  // namespace
