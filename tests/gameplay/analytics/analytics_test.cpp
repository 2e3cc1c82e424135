/*
 * Checks which analytics calls are made on which frame. The component is created in a test world,
 * frames and pauses are driven by hand, and the calls are read back from the JSON log in the data
 * folder. That folder has to be set before the component is created, because the first call is
 * already logged on frame 0.
 */
#include "gameplay/analytics/analytics.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "gameplay/analytics/analytics_sdks.h"
#include "platform/scene/application.h"
#include "platform/testing/test_world.h"

namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("analytics_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A log left by an earlier run would otherwise turn up in Lines().
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    Engine::Application::SetDataPath(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // "sdk call@frame" for every line of the log.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    // Without a log file the stream fails at once and the result is empty.
    std::ifstream in(m_folder / PlumekGameplay::LocalAnalyticsLog::FILE_NAME);
    for (std::string text; std::getline(in, text);) {
      auto line = nlohmann::json::parse(text);
      lines.push_back(line["sdk"].get<std::string>() + " " + line["call"].get<std::string>() + "@" +
                      std::to_string(line["frame"].get<int64_t>()));
    }
    return lines;
  }

  Engine::TestWorld world;
  fs::path m_folder;
};

TEST_F(AnalyticsTest, CallsAreMadeAtTheirMoments) {
  EXPECT_EQ(Engine::Application::TargetFrameRate(), -1);
  Engine::GameObject::Create("Analytics")->AddComponent<PlumekGameplay::Analytics>();
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60) << "set when created, before the first frame";
  // A resume before the social SDK finished: no activation.
  world.Pause(true);
  world.Pause(false);
  // The first frame finishes the set-up and activates once by itself; the resume after the third
  // adds the activation at frame 3.
  world.Step(3);
  world.Pause(true);
  world.Pause(false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "social init@0",
                         "game_analytics initialize@1",
                         "social init_complete@1",
                         "social activate_app@1",
                         "social activate_app@3",
                     }));
}

TEST_F(AnalyticsTest, NothingIsWrittenWithoutADataFolder) {
  // Only the setting is cleared; m_folder still exists, so a log written there regardless would be
  // found.
  Engine::Application::SetDataPath({});
  Engine::GameObject::Create("Analytics")->AddComponent<PlumekGameplay::Analytics>();
  world.Step(2);
  EXPECT_TRUE(fs::is_empty(m_folder));
}

}  // namespace
