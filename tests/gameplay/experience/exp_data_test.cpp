/*
 * Writes small JSON tables to a temporary asset root and loads them as experience data. A good
 * table must arrive with its values, while a faulty or missing one must come back as a failed
 * result whose message helps to find the fault.
 */
#include "gameplay/experience/exp_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/assets.h"

namespace {

namespace fs = std::filesystem;

TEST(ExpDataTest, LoadsATableAndNamesTheFaultOfABadOne) {
  // The process id keeps test runs at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("exp_data_test_" + std::to_string(::getpid()));
  fs::create_directories(root / "Data");
  Engine::Assets::SetRoot(root);
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // loaded. The second entry has no reward, which must not make the load fail.
  std::ofstream(root / "Data/Good.json") << R"({"levelData": [{"nextLevelXP": 100, "reward": 1}, {"nextLevelXP": 250}]})";
  std::ofstream(root / "Data/Bad.json") << R"({"levelData": [{"nextLevelXP": "many"}]})";
  auto good = Engine::LoadDataAsset<PlumekGameplay::ExpData>("Data/Good.json");
  ASSERT_TRUE(good) << good.Error();
  ASSERT_EQ((*good)->levelData.size(), 2u);
  EXPECT_EQ((*good)->levelData[1].nextLevelXP, 250);
  EXPECT_EQ((*good)->levelData[0].reward, 1);
  auto bad = Engine::LoadDataAsset<PlumekGameplay::ExpData>("Data/Bad.json");
  ASSERT_FALSE(bad);
  // The message has to name both the file and the field, so that a broken table can be found from
  // the error alone.
  EXPECT_NE(bad.Error().find("Bad.json"), std::string::npos) << bad.Error();
  EXPECT_NE(bad.Error().find("nextLevelXP"), std::string::npos) << bad.Error();
  EXPECT_FALSE(Engine::LoadDataAsset<PlumekGameplay::ExpData>("Data/Missing.json"));
  fs::remove_all(root);
}

}  // namespace
