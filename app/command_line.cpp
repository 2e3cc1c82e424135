#include "app/command_line.h"

#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/setup.h"
#include "platform/assets/assets.h"

namespace App {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "conveyor-game";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local/share/conveyor-game";
  return std::filesystem::current_path() / "conveyor-game-data";
}

std::filesystem::path SceneFile(const std::string& name) { return AssetRoot() / "Scenes" / (name + ".json"); }

int ParseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"conveyor-game: knock the cubes off the belt"};
  int64_t frames = 0;
  double seconds = 0.0;
  uint64_t seed = 0;
  std::string dataDir, script, screenshot, report;
  cli.add_flag("--headless", o.headless, "no window, no audio device; fixed frame time");
  auto positive = [](const std::string& text) {
    try {
      size_t used = 0;
      double value = std::stod(text, &used);
      if (used == text.size() && value > 0.0) return std::string();
    } catch (const std::exception&) {
    }
    return std::string("must be a number above 0, not \"") + text + "\"";
  };
  auto* framesOpt = cli.add_option("--frames", frames, "frames to run")->check(positive);
  auto* secondsOpt = cli.add_option("--seconds", seconds, "game seconds to run")->check(positive);
  framesOpt->excludes(secondsOpt);
  cli.add_option("--fps", o.fps, "frames per second of game time (headless)")->check(CLI::Range(1.0, 1000.0));
  cli.add_option("--data-dir", dataDir, "folder of the preferences store and logs");
  auto* seedOpt = cli.add_option("--seed", seed, "seed of the random generator");
  cli.add_option("--script", script, "file of timed input events")->check(CLI::ExistingFile);
  cli.add_flag("--autoplay", o.autoplay, "a built-in player holds the screen and buys upgrades");
  cli.add_option("--screenshot", screenshot, "PNG of the last frame");
  cli.add_option("--report", report, "JSON report written at exit");
  auto* widthOpt = cli.add_option("--width", o.width, "window or frame width in pixels")->check(CLI::Range(64, 8192));
  auto* heightOpt = cli.add_option("--height", o.height, "window or frame height in pixels")->check(CLI::Range(64, 8192));
  widthOpt->needs(heightOpt);
  heightOpt->needs(widthOpt);
  cli.add_option("--scene", o.scene, "scene of assets/Scenes to start")
      ->check([](const std::string& name) {
        for (char c : name)
          if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return std::string("a scene name has letters, digits, '_' and '-' only");
        return name.empty() ? std::string("a scene name cannot be empty") : std::string();
      });
  cli.add_flag("--verbose", o.verbose, "debug lines on stderr");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "conveyor-game: " << e.what() << " (see --help)\n";
    return 2;
  }
  if (framesOpt->count() > 0) o.frames = frames;
  if (secondsOpt->count() > 0) o.seconds = seconds;
  if (seedOpt->count() > 0) o.seed = seed;
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  if (!std::filesystem::exists(SceneFile(o.scene))) {
    std::cerr << "conveyor-game: --scene: no scene \"" << o.scene << "\" (" << SceneFile(o.scene).string() << ")\n";
    return 2;
  }
  o.script = script;
  o.screenshot = screenshot;
  o.report = report;
  return -1;
}

}  // namespace App
