// The usage block at the top of the preferences store header, compiled and run as it is written
// there, in a data folder of the test's own. The block sits verbatim between BEGIN and END markers
// naming its header; only the scaffolding around it is added here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/prefs/preferences_store.h"
#include "platform/scene/log.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(PrefsHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/prefs/header_examples_test.cpp", "platform/prefs"),
            std::vector<std::string>{});
}

TEST(PrefsHeaderExamplesTest, StoreOpensSetsAndFlushesAValueTheNextOpenReads) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("prefs_examples_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  {
    Engine::LogCapture log;
    // BEGIN preferences_store.h
    Engine::PreferencesStore store;
    if (auto r = store.Open(dataDir / "prefs.sqlite3"); !r) Engine::Log::Error(r.Error());  // in memory
    store.SetInt("permissions_asked", 1);
    if (auto r = store.Flush(); !r) Engine::Log::Error(r.Error());  // every change since the last flush, in one transaction
    // END preferences_store.h
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
  }
  Engine::PreferencesStore reopened;
  ASSERT_TRUE(reopened.Open(dataDir / "prefs.sqlite3"));
  EXPECT_EQ(reopened.GetInt("permissions_asked"), 1);
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace HeaderExamples
