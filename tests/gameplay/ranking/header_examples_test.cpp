// The usage block at the top of the rival name header, compiled and run as it is written there.
// The block sits verbatim between BEGIN and END markers naming its header.
#include <gtest/gtest.h>

#include "gameplay/ranking/random_ai_name_manager.h"
#include "platform/testing/test_world.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(RankingHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/gameplay/ranking/header_examples_test.cpp", "gameplay/ranking"),
            std::vector<std::string>{});
}

TEST(RankingHeaderExamplesTest, ManagerDealsANonEmptyRivalName) {
  Engine::TestWorld world;
  // BEGIN random_ai_name_manager.h
  std::string rival = PlumekGameplay::RandomAINameManager::Instance()->GetRandomName();
  // END random_ai_name_manager.h
  EXPECT_FALSE(rival.empty());
}

}  // namespace
}  // namespace HeaderExamples
