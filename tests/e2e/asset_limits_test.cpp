// Whole-program runs on asset folders that no start can use: each ends with exit 1 and one line.
#include <gtest/gtest.h>

#include <unistd.h>

#include "run_program.h"

using namespace E2E;

namespace {

class AssetLimits : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(m_assets / "Scenes");
    std::filesystem::create_directories(m_assets / "Resources/Prefabs");
  }
  // A start on the asset folder `assets` (this test's own by default), with the scene `scene`.
  RunResult Start(const std::string& scene, const std::filesystem::path& assets, const std::string& wrapper = "",
                  const std::filesystem::path& executable = CONVEYOR_GAME_EXE) {
    return RunGame("--headless --frames 5 --scene " + scene + " --data-dir '" + (m_dir / "data").string() + "'", m_dir,
                   "CONVEYOR_ASSETS='" + assets.string() + "'", wrapper, executable);
  }
  std::filesystem::path m_dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path m_assets = m_dir / "assets";
};

TEST_F(AssetLimits, ATemplateChainOrAValueDeeperThanTheLimitIsOneLoadErrorNamingTheFile) {
  // 30,000 templates, each the instance of the next; one value 100,000 arrays deep. Each took the
  // stack down with it.
  constexpr int CHAIN = 30000;
  for (int i = 0; i < CHAIN; ++i) {
    const std::string next = i + 1 < CHAIN ? R"({"template": "Prefabs/T)" + std::to_string(i + 1) + "\"}" : R"({"name": "End"})";
    WriteText(m_assets / ("Resources/Prefabs/T" + std::to_string(i) + ".json"), R"({"root": )" + next + "}");
  }
  WriteText(m_assets / "Scenes/Chain.json", R"({"objects": [{"template": "Prefabs/T0"}]})");
  constexpr int DEPTH = 100000;
  WriteText(m_assets / "Scenes/Deep.json", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fields": {"m_fieldOfView": )" +
                                               std::string(DEPTH, '[') + std::string(DEPTH, ']') + "}}]}]}");
  struct Case {
    std::string scene, file;
  } cases[] = {{"Chain", "Resources/Prefabs/T"}, {"Deep", "Scenes/Deep.json"}};
  for (const Case& c : cases) {
    RunResult run = Start(c.scene, m_assets);
    EXPECT_EQ(run.exitCode, 1) << c.scene << ": " << run.stderrText.substr(0, 400);
    EXPECT_EQ(CountLines(run.stderrText, ""), 1) << run.stderrText.substr(0, 2000);
    EXPECT_NE(run.stderrText.find((m_assets / c.file).string()), std::string::npos) << run.stderrText.substr(0, 400);
    EXPECT_NE(run.stderrText.find("nested deeper than 512 levels"), std::string::npos) << run.stderrText.substr(0, 400);
    EXPECT_LT(run.stderrText.size(), 1000u) << "the chain is shown by its ends";
  }
}

TEST_F(AssetLimits, AnAssetFolderTheProgramMayNotReadEndsTheStart) {
  WriteText(m_assets / "Scenes/Game.json", R"({"objects": []})");
  // A folder whose path cannot be followed stops anyone, root too.
  std::filesystem::create_symlink(m_dir / "loop", m_dir / "loop");
  RunResult looped = Start("Game", m_dir / "loop");
  EXPECT_EQ(looped.exitCode, 1) << looped.stderrText;
  EXPECT_EQ(CountLines(looped.stderrText, ""), 1) << looped.stderrText;
  EXPECT_NE(looped.stderrText.find("cannot read the asset folder " + (m_dir / "loop").string()), std::string::npos)
      << looped.stderrText;

  // A folder of another user's, closed to others. Root passes every permission check, so the run
  // drops to "nobody" then, from a copy of the program that "nobody" may run.
  std::filesystem::permissions(m_dir, std::filesystem::perms::all);
  std::filesystem::permissions(m_assets, std::filesystem::perms::none);
  std::string wrapper;
  std::filesystem::path executable = CONVEYOR_GAME_EXE;
  if (::geteuid() == 0) {
    if (std::system("command -v setpriv > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv to run as another user";
    wrapper = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    executable = m_dir / "conveyor-game";
    std::filesystem::copy_file(CONVEYOR_GAME_EXE, executable);
  }
  RunResult closed = Start("Game", m_assets, wrapper, executable);
  std::filesystem::permissions(m_assets, std::filesystem::perms::owner_all);
  EXPECT_EQ(closed.exitCode, 1) << closed.stderrText;
  EXPECT_EQ(CountLines(closed.stderrText, ""), 1) << closed.stderrText;
  EXPECT_NE(closed.stderrText.find("cannot read the asset folder " + m_assets.string() + ": Permission denied"),
            std::string::npos)
      << closed.stderrText;
}

}  // namespace
