/*
 * Runs the game as a separate program and judges it from outside, by its exit code, its stderr,
 * the JSON report and the screenshots. Each test takes a directory from FreshDir, writes scripts
 * or assets into it, starts RunGame there and then reads back r.json or a picture. Runs that share
 * a directory also share its saved data and overwrite its report, so a report has to be read
 * before the next run. The exit codes expected are 0 for success, 1 for a failed start or logged
 * errors, and 2 for a bad command line, scene name or script.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stb_image.h>

#include <set>
#include <nlohmann/json.hpp>

#include "run_program.h"

using namespace E2E;

namespace {

TEST(ProgramTest, HeadlessFramesGiveFramesAndGameSecondsInTheReport) {
  auto dir = FreshDir("frames");
  RunResult run = RunGame("--headless --frames 120" + DataAndReport(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["frames"], 120);
  // 120 frames at the default 60 a second.
  EXPECT_DOUBLE_EQ(report["game_seconds"].get<double>(), 2.0);
  // Only the presence of these fields is checked, so renaming or dropping one in the report fails
  // here even when no other test reads it.
  for (const char* field : {"wall_seconds", "money_at_start", "money", "levels", "bullets_fired", "cubes_knocked",
                            "cubes_piped", "objects_spawned", "golden_spawned", "popups_shown", "haptic_pulses",
                            "screens", "frame_ms", "objects_alive_max", "physics_bodies_max", "draw_calls_max",
                            "peak_rss_mb", "errors_logged"})
    EXPECT_TRUE(report.contains(field)) << field;
  // The store is written even by a run in which nothing was played.
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
}

TEST(ProgramTest, SecondsAndFpsSetTheLength) {
  auto dir = FreshDir("seconds");
  RunResult run = RunGame("--headless --seconds 1.5 --fps 30" + DataAndReport(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  // 1.5 s at 30 frames a second is 45 frames, and 45 steps of 1/30 s give the 1.5 s back.
  EXPECT_EQ(report["frames"], 45);
  EXPECT_DOUBLE_EQ(report["game_seconds"].get<double>(), 1.5);
}

TEST(ProgramTest, BadCommandLinesAndScriptLinesExitWithTwoAndSayWhere) {
  auto dir = FreshDir("bad");
  // An empty script means that no --script is passed. The mention is a piece of text stderr must
  // contain, either the option at fault or the script's file name and line.
  struct Case {
    std::string arguments;
    std::string script;
    std::string mention;
  };
  const std::vector<Case> cases = {
      {"--frames 0", "", "--frames"},
      {"--seconds 2", "", "excludes"},
      {"--fps -3", "", "--fps"},
      {"--width 100", "", "--height"},
      {"--scene ../../etc", "", "scene"},
      {"--scene Nope", "", "no scene \"Nope\""},
      {"--no-such-option", "", "no-such-option"},
      {"", "at 0.5 down 10 20\nat 1 fly 3 4\n", "script.txt:2"},
      {"", "at x down 10 20\n", "script.txt:1"},
      {"", "# comment\n\nat 1 clock 30\n", "script.txt:3"},
      {"", "at 1 up 1 2\n", "script.txt:1"},
      // Values that would give NaN game time, a run without end, or one of no frames at all.
      {"--fps nan", "", "--fps"},
      {"--fps 1e9", "", "--fps"},
      {"--frames 9223372036854775808", "", "--frames"},
      {"--frames 99999999999999999999", "", "--frames"},
      {"--frames 2.5", "", "--frames"},
      {"--seconds inf --frames-unset", "", "--seconds"},
      {"--seconds 1e300 --frames-unset", "", "--seconds"},
      {"--seconds 1e-9 --frames-unset", "", "--seconds"},
      {"--seconds nan --frames-unset", "", "--seconds"},
      {"", "at 1 clock +1e300\n", "script.txt:1"},
      {"", "at 1 clock +1e15\nat 2 clock +1e16\n", "script.txt:2"},
      {"", "at 1 clock -1e12\n", "script.txt:1"},
      // A seed is an unsigned 64-bit integer, not one that wraps, rounds or trails letters.
      {"--seed 18446744073709551616", "", "--seed"},
      {"--seed 1e23", "", "--seed"},
      {"--seed -1", "", "--seed"},
      {"--seed ''", "", "--seed"},
      {"--seed 7x", "", "--seed"},
      {"--seed ' 7'", "", "--seed"},
  };
  for (const Case& c : cases) {
    // " --frames-unset" marks a case that must run without the --frames given to the others.
    std::string frames = c.arguments.find("--frames") == std::string::npos ? "--frames 5 " : "";
    // Cuts the marker off before the program sees it: "--seconds inf --frames-unset" is passed as
    // "--seconds inf". Without a marker find gives npos, and substr keeps the whole string.
    std::string given = c.arguments.substr(0, c.arguments.find(" --frames-unset"));
    std::string arguments = "--headless " + frames + "--data-dir '" + dir.string() + "' " + given;
    if (!c.script.empty()) {
      // Rewritten for each case that has a script, in the one directory that all cases share.
      WriteText(dir / "script.txt", c.script);
      arguments += " --script '" + (dir / "script.txt").string() + "'";
    }
    RunResult run = RunGame(arguments, dir);
    EXPECT_EQ(run.exitCode, 2) << c.arguments << c.script << run.stderrText;
    // The exit code alone could come from some other mistake in the command line; the mention
    // shows that the intended one was found.
    EXPECT_NE(run.stderrText.find(c.mention), std::string::npos) << run.stderrText;
  }
}

TEST(ProgramTest, AHugeBadScriptLineIsQuotedByItsStartOnly) {
  auto dir = FreshDir("hugeline");
  // The second line holds 10 << 20, or 10485760, sevens before the letter that makes its time
  // invalid.
  WriteText(dir / "script.txt", "at 0.5 down 10 20\nat " + std::string(10 << 20, '7') + "x quit\n");
  RunResult run = RunGame("--headless --frames 5 --data-dir '" + dir.string() + "' --script '" +
                              (dir / "script.txt").string() + "'",
                          dir);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find("script.txt:2"), std::string::npos) << run.stderrText.substr(0, 300);
  // The message must stay short however long the line is. The test's own failure output is cut to
  // 300 characters for the same reason.
  EXPECT_LT(run.stderrText.size(), 400u) << run.stderrText.substr(0, 300);
}

TEST(ProgramTest, FramesCountWhilePausedSoAPauseWithoutEndStillEnds) {
  auto dir = FreshDir("pausedforever");
  // The pause falls on frame 30, and the resume lies far beyond the 120 frames of the run, so it
  // does not come.
  WriteText(dir / "s.txt", "at 0.5 pause\nat 1e9 resume\n");
  RunResult run = RunGame("--headless --frames 120 --script '" + (dir / "s.txt").string() + "'" + DataAndReport(dir), dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["frames"], 30) << "the world stepped until the pause; the run ended at frame 120 of the timeline";
  // A run that waited for the resume would take far longer than this generous limit.
  EXPECT_LT(report["wall_seconds"].get<double>(), 20.0);
}

TEST(ProgramTest, StrictEndsWithOneWhenAnErrorWasLoggedAndTheReportCountsTeardownErrors) {
  auto dir = FreshDir("strict");
  // A first run without the lock creates the store, so the database opened below is the game's
  // own.
  ASSERT_EQ(RunGame("--headless --frames 5" + DataAndReport(dir), dir).exitCode, 0);
  // Another program holds the store's write lock for the whole run: every save fails, the last one
  // at teardown after the world is gone.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. Other
  // connections can still read, so the game can load its progress but not save it.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  WriteText(dir / "s.txt", "at 0.2 pause\nat 0.3 resume\n");
  RunResult run = RunGame("--headless --frames 30 --script '" + (dir / "s.txt").string() + "'" + DataAndReport(dir), dir);
  // The lock is released only after the program has ended, so that its last save meets it too.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(run.exitCode, 1) << run.stderrText;
  const int errorLines = CountLines(run.stderrText, "error: ");
  EXPECT_GE(errorLines, 3) << "the pause's save, the quit's save and the last one: " << run.stderrText;
  EXPECT_NE(run.stderrText.find("cannot save"), std::string::npos) << run.stderrText;
  // The report must agree with the lines printed, including the error at teardown, so it has to be
  // complete only after the last save was tried.
  EXPECT_EQ(ReadJson(dir / "r.json")["errors_logged"], errorLines) << run.stderrText;
  EXPECT_NE(run.stderrText.find("--strict"), std::string::npos) << run.stderrText;
}

TEST(ProgramTest, TheInstalledProgramFindsTheAssetsInstalledWithIt) {
  auto dir = FreshDir("install");
  const std::filesystem::path prefix = dir / "prefix";
  // Installs from the build tree into a prefix inside the test's directory, so nothing outside it
  // is written. The output goes to a file there.
  const std::string install = "cmake --install '" + std::string(CONVEYOR_BINARY_DIR) + "' --prefix '" + prefix.string() +
                              "' > '" + (dir / "install.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << "cmake --install failed";
  // The program and the assets lie in sibling branches of the prefix, and the runs below start
  // this copy, not the one in the build tree.
  const std::filesystem::path program = prefix / "bin/conveyor-game";
  const std::filesystem::path assets = prefix / "share/conveyor-game/assets";
  ASSERT_TRUE(std::filesystem::exists(program));
  ASSERT_TRUE(std::filesystem::exists(assets / "Scenes/Game.json"));
  // A scene only the installed assets hold: found there, not in the source tree it was built from.
  WriteText(assets / "Scenes/OnlyInstalled.json", R"({"objects": [{"name": "Lone"}]})");
  RunResult run = RunGame("--headless --frames 10 --scene OnlyInstalled" + DataAndReport(dir), dir, "", "", program);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // No scene is named here, so the default scene has to load from the installed assets as well.
  run = RunGame("--headless --frames 30" + DataAndReport(dir), dir, "", "", program);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_EQ(ReadJson(dir / "r.json")["frames"], 30);
  // CONVEYOR_ASSETS still wins.
  run = RunGame("--headless --frames 10 --scene OnlyInstalled --data-dir '" + dir.string() + "'", dir,
                "CONVEYOR_ASSETS='" + std::string(CONVEYOR_SOURCE_DIR) + "/assets'", "", program);
  // The source tree has no such scene, so this failure proves that the variable was followed and
  // the installed assets were not searched.
  EXPECT_EQ(run.exitCode, 2) << run.stderrText;
  EXPECT_NE(run.stderrText.find("OnlyInstalled"), std::string::npos) << run.stderrText;
}

TEST(ProgramTest, AScriptQuitsPausesAndShiftsTheClock) {
  auto dir = FreshDir("script");
  WriteText(dir / "s.txt",
            "at 0.1 down 360 640\nat 0.2 move 300 600\nat 0.3 up\nat 0.5 pause\nat 0.6 clock +120\n"
            "at 0.9 resume\nat 1.0 quit\n");
  RunResult run = RunGame("--headless --frames 600 --script '" + (dir / "s.txt").string() + "'" + DataAndReport(dir),
                    dir);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  // At 60 frames a second the quit comes at frame 60 and the pause from 0.5 to 0.9 s takes 24
  // frames, which leaves 36. The clock shift during the pause adds no frames.
  EXPECT_EQ(report["frames"], 60 - 24) << "quit at 1.0 s; paused for 0.4 s";
}

TEST(ProgramTest, ScreenshotShowsALitSceneAndACanvasWithText) {
  auto dir = FreshDir("shot");
  RunResult run = RunGame("--headless --frames 30 --screenshot '" + (dir / "s.png").string() + "' --data-dir '" + dir.string() + "'", dir);
  // Only a missing GL context skips the test; any other failure to draw still fails it below.
  if (run.exitCode != 0 && run.stderrText.find("no GL context") != std::string::npos)
    GTEST_SKIP() << run.stderrText;
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  int width = 0, height = 0, channels = 0;
  // The last argument asks for three channels whatever the file holds, so the pixel arithmetic
  // below can step by 3.
  unsigned char* pixels = stbi_load((dir / "s.png").c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 1280);
  std::set<int> colours;
  int white = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = pixels + 3 * (y * width + x);
      // Keeps the top five bits of each channel, 32 levels, and packs them into one number. Near
      // tones fall together: 200 and 207 both become 25. Slight noise in a flat picture therefore
      // does not pass for shading.
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      // Rows run from the top, so this looks at the upper eighth of the picture. Blue is not
      // tested, which lets gold count along with white.
      if (y < 160 && p[0] > 230 && p[1] > 190) ++white;  // white labels and the gold balance
    }
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 50u) << "shading gives many tones; a blank frame has one";
  EXPECT_GT(white, 2000) << "the balance and the sound toggle's label at the top of the canvas";
}

TEST(ProgramTest, TheWindowedLoopRunsAndDrawsUnderAVirtualDisplay) {
  // Checked before anything is run, so that a machine without the tool skips the test instead of
  // failing it.
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  auto dir = FreshDir("window");
  // Without --headless the program opens a real window. The -a option lets xvfb-run choose a free
  // display number, so runs side by side do not collide.
  RunResult run = RunGame("--frames 20 --screenshot '" + (dir / "w.png").string() + "'" + DataAndReport(dir),
                          dir, "", "xvfb-run -a -s '-screen 0 1080x1920x24'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["frames"], 20);
  // Frames alone would also be counted by a loop that draws nothing.
  EXPECT_GT(report["draw_calls_max"].get<int>(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "w.png"));
}

TEST(ProgramTest, BrokenAssetFilesStopTheStartWithOneLineNamingThem) {
  auto dir = FreshDir("broken");
  std::filesystem::create_directories(dir / "assets/Scenes");
  std::filesystem::create_directories(dir / "assets/Settings");
  struct Case {
    std::string file, text, mention;
  };
  // Both files are valid JSON with a value of the wrong type, so the message has to name the field
  // as well as the file.
  const std::vector<Case> cases = {
      {"Scenes/Game.json", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fields": {"m_fieldOfView": "wide"}}]}]})",
       "m_fieldOfView"},
      {"Settings/Physics.json", R"({"gravity": [0, "down", 0]})", "gravity"},
  };
  for (const Case& c : cases) {
    // Puts a good scene back and removes the settings file, so each case has only its own file
    // broken. On the first pass there is nothing to remove, which std::filesystem::remove does not
    // treat as an error.
    WriteText(dir / "assets/Scenes/Game.json", R"({"objects": []})");
    std::filesystem::remove(dir / "assets/Settings/Physics.json");
    WriteText(dir / "assets" / c.file, c.text);
    RunResult run = RunGame("--headless --frames 5 --data-dir '" + dir.string() + "'", dir,
                            "CONVEYOR_ASSETS='" + (dir / "assets").string() + "'");
    // 1 and not 2: the command line is right, it is the start that fails.
    EXPECT_EQ(run.exitCode, 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.file), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.mention), std::string::npos) << run.stderrText;
  }
}

TEST(ProgramTest, AScriptedPressIsATapThatTheHapticsHear) {
  // The game's own scene with one more control: a press is a pointer tap at the control's centre.
  auto dir = FreshDir("tap");
  std::filesystem::create_directories(dir / "assets");
  // Works on a copy, so the added scene does not end up in the source tree.
  std::filesystem::copy(std::filesystem::path(CONVEYOR_SOURCE_DIR) / "assets", dir / "assets",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  nlohmann::json scene = ReadJson(dir / "assets/Scenes/Game.json");
  // The new canvas is added beside the scene's own objects, and its button has no bound action:
  // the pulse has to come from the tap itself.
  scene["objects"].push_back(nlohmann::json::parse(R"({"name": "TapCanvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
    "children": [{"name": "Tap", "components": [{"type": "RectTransform", "fields": {"m_sizeDelta": [300, 120]}},
      {"type": "Image"}, {"type": "Button"}]}]})"));
  WriteText(dir / "assets/Scenes/Tap.json", scene.dump());
  WriteText(dir / "s.txt", "at 0.5 press Tap\nat 1.0 press Tap\n");
  // 90 frames are 1.5 s, long enough for both presses.
  RunResult run = RunGame("--headless --frames 90 --scene Tap --script '" + (dir / "s.txt").string() + "'" + DataAndReport(dir),
                          dir, "CONVEYOR_ASSETS='" + (dir / "assets").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  nlohmann::json report = ReadJson(dir / "r.json");
  EXPECT_EQ(report["haptic_pulses"], 2) << "one tap pulse per press";
  EXPECT_EQ(report["errors_logged"], 0);
}

TEST(ProgramTest, PressClicksTheNamedControl) {
  // A red panel covers the screen; the press hides it through the button's bound action.
  auto dir = FreshDir("press");
  std::filesystem::create_directories(dir / "assets/Scenes");
  // The panel is no raycast target, so it does not take the tap meant for the button. The button's
  // action calls SetActive with false on the panel, which the reference finds by its id.
  WriteText(dir / "assets/Scenes/Press.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
      {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform", "fields": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1]}},
        {"type": "Image", "fields": {"m_color": "#FF0000", "m_raycastTarget": false}}]},
      {"name": "Hide", "components": [{"type": "RectTransform", "fields": {"m_sizeDelta": [200, 100]}},
        {"type": "Image", "fields": {"m_color": "#0000FF"}},
        {"type": "Button", "fields": {"m_onClick": [{"target": {"ref": "panel"}, "component": "GameObject",
                                                      "method": "SetActive", "flag": false}]}}]}]}]})");
  // Runs the scene with the given script and returns the share of red pixels in its last picture,
  // from 0 to 1, or -1 when no picture could be read. The exit code is only expected, not
  // asserted, so the picture is examined in either case.
  auto redShare = [&](const std::string& script, int exitCode) {
    WriteText(dir / "s.txt", script);
    RunResult run = RunGame("--headless --frames 30 --scene Press --script '" + (dir / "s.txt").string() +
                                "' --screenshot '" + (dir / "p.png").string() + "'" + DataAndReport(dir),
                            dir, "CONVEYOR_ASSETS='" + (dir / "assets").string() + "'");
    EXPECT_EQ(run.exitCode, exitCode) << run.stderrText;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load((dir / "p.png").c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) return -1.0;
    int red = 0;
    // Thresholds instead of pure red leave room for small differences in drawing.
    for (int i = 0; i < width * height; ++i)
      if (pixels[3 * i] > 200 && pixels[3 * i + 1] < 60 && pixels[3 * i + 2] < 60) ++red;
    stbi_image_free(pixels);
    return static_cast<double>(red) / (width * height);
  };
  // The press of a missing control changes nothing on the screen, so this run also gives the
  // picture with the panel still showing.
  double before = redShare("at 0.1 press Nothing\n", 1);
  if (before < 0) GTEST_SKIP() << "no screenshot could be taken here";
  // Not 1, since the blue button covers part of the panel.
  EXPECT_GT(before, 0.9);
  // Read now, because the next call to redShare overwrites the report.
  EXPECT_EQ(ReadJson(dir / "r.json")["errors_logged"], 1) << "a press of a missing control is an error";
  // With the panel hidden almost no red may be left, and the exit code 0 shows that the control
  // was found.
  EXPECT_LT(redShare("at 0.1 press Hide\n", 0), 0.01);
  EXPECT_EQ(ReadJson(dir / "r.json")["errors_logged"], 0);
}

}  // namespace
