/*
 * Turns the program's arguments into a filled Options and derives a few values from it: the scene
 * file's path, the headless frame count and the safe area. ParseCommandLine first lets CLI11 check
 * each word through the small Parse functions, then parses the accepted texts again into the
 * options, then tests what depends on several options together. Those Parse functions return an
 * empty string for success and otherwise the problem as text. The result of ParseCommandLine is -1
 * to carry on, or an exit code.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/setup.h"
#include "platform/assets/assets.h"
#include "platform/scene/compat.h"

namespace App {

// Tries XDG_DATA_HOME, then HOME, then the current folder. A variable that is set but empty counts
// as unset, since it would otherwise give a path relative to wherever the program was started.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "conveyor-game";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local/share/conveyor-game";
  return std::filesystem::current_path() / "conveyor-game-data";
}

std::filesystem::path SceneFile(const std::string& name) { return AssetRoot() / "Scenes" / (name + ".json"); }

// Quotes user text for an error message: control bytes become '?' so the message stays on one
// line, and only the first 40 bytes are shown. A text of 41 bytes ends in three dots before the
// closing quote, one of 40 does not.
std::string QuoteShort(std::string_view text) {
  constexpr size_t SHOWN = 40;
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < SHOWN; ++i) {
    // The unsigned cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from comparing
    // as negative and being replaced.
    const auto c = static_cast<unsigned char>(text[i]);
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  return out + (text.size() > SHOWN ? "...\"" : "\"");
}

// An explicit frame count wins over seconds, and 600 is used when neither is set. Seconds are
// rounded to the nearest frame: 2.5 seconds at 30 frames per second give 75.
int64_t HeadlessFrameLimit(const Options& options) {
  if (options.frames) return *options.frames;
  if (options.seconds) return static_cast<int64_t>(std::llround(*options.seconds * options.fps));
  return 600;
}

Engine::Rect InsetSafeArea(const Options& options, glm::ivec2 size) {
  const float width = static_cast<float>(size.x), height = static_cast<float>(size.y);
  // The bottom inset is cut first and the top gets what remains, so at least one pixel row is
  // left. With height 100, bottom 68 and top 88, the top is cut to 31 and the area is 1 high. The
  // inner max keeps clamp's upper bound from falling below its lower one, which std::clamp does
  // not allow.
  const float bottom = std::clamp(static_cast<float>(options.insetBottom), 0.0f, std::max(0.0f, height - 1.0f));
  const float top = std::clamp(static_cast<float>(options.insetTop), 0.0f, std::max(0.0f, height - 1.0f - bottom));
  return {{0.0f, bottom}, {width, height - top - bottom}};
}

namespace {

// Frame counts and times must give a run that ends, after at least one frame; NaN, infinities and
// counts beyond 64 bits would not.
constexpr double MAX_FRAMES = 9223372036854775807.0;  // 2^63 as a double: the first count refused

std::string ParseFrames(const std::string& text, int64_t& frames) {
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and reports overflow in ec; comparing ptr with
  // end refuses trailing characters, as in "60x".
  auto [ptr, ec] = std::from_chars(text.data(), end, frames);
  if (ec != std::errc() || ptr != end || frames < 1)
    return "must be a whole number from 1 to 9223372036854775807, not " + QuoteShort(text);
  return "";
}

// "TOP,BOTTOM": two whole numbers of pixels, 0 or more each.
std::string ParseInsets(const std::string& text, int& top, int& bottom) {
  const std::string problem = "must be TOP,BOTTOM in whole pixels (as 88,68), not " + QuoteShort(text);
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return problem;
  const char* mid = text.data() + comma;
  const char* end = text.data() + text.size();
  // The comma ends the first number and the text's end the second, so "88,68" gives 88 and 68,
  // while "88,", "88, 68" and "88,68,1" are all refused.
  auto first = std::from_chars(text.data(), mid, top);
  auto second = std::from_chars(mid + 1, end, bottom);
  if (first.ec != std::errc() || first.ptr != mid || second.ec != std::errc() || second.ptr != end || top < 0 ||
      bottom < 0 || top > 8192 || bottom > 8192)
    return problem;
  return "";
}

// A seed is any unsigned 64-bit integer, written in decimal digits only: "-1" would wrap and
// "1e23" would be rounded, so both are refused rather than turned into some other seed.
std::string ParseSeed(const std::string& text, uint64_t& seed) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seed);
  if (text.empty() || ec != std::errc() || ptr != end)
    return "must be a whole number from 0 to 18446744073709551615, not " + QuoteShort(text);
  return "";
}

std::string ParsePositive(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = Engine::Compat::FromChars(text.data(), end, value);
  // Text such as "inf" or "nan" can parse as a number, so finiteness is tested apart from the
  // sign.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || !(value > 0.0))
    return "must be a finite number above 0, not " + QuoteShort(text);
  return "";
}

}  // namespace

int ParseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"conveyor-game: knock the cubes off the belt"};
  std::string framesText, secondsText, fpsText;
  std::string seedText;
  std::string dataDir, script, screenshot, report;
  cli.add_flag("--headless", o.headless, "no window, no audio device; fixed frame time");
  auto* framesOpt = cli.add_option("--frames", framesText, "frames to run, paused ones included")
                        ->check([](const std::string& text) {
                          int64_t frames = 0;
                          return ParseFrames(text, frames);
                        });
  auto* secondsOpt = cli.add_option("--seconds", secondsText, "game seconds to run (wall seconds in a window)")
                         ->check([](const std::string& text) {
                           double seconds = 0.0;
                           return ParsePositive(text, seconds);
                         });
  // Giving both is a parse error, so at most one of o.frames and o.seconds gets set below.
  framesOpt->excludes(secondsOpt);
  auto* fpsOpt = cli.add_option("--fps", fpsText, "frames per second of game time (headless), 1 to 1000")
                     ->check([](const std::string& text) {
                       double fps = 0.0;
                       std::string problem = ParsePositive(text, fps);
                       if (problem.empty() && !(fps >= 1.0 && fps <= 1000.0))
                         problem = "must be from 1 to 1000, not " + QuoteShort(text);
                       return problem;
                     });
  cli.add_option("--data-dir", dataDir, "folder of the preferences store and logs");
  auto* seedOpt = cli.add_option("--seed", seedText, "seed of the random generator, 0 to 2^64-1")
                      ->check([](const std::string& text) {
                        uint64_t seed = 0;
                        return ParseSeed(text, seed);
                      });
  cli.add_option("--script", script, "file of timed input events")->check(CLI::ExistingFile);
  std::string record;
  cli.add_option("--record", record, "write the run as a script that replays it headless");
  cli.add_flag("--autoplay", o.autoplay, "a built-in player holds the screen, buys upgrades and fires full rockets");
  cli.add_option("--screenshot", screenshot, "PNG of the last frame");
  cli.add_option("--report", report, "JSON report written at exit");
  auto* widthOpt = cli.add_option("--width", o.width, "window or frame width in pixels")->check(CLI::Range(64, 8192));
  auto* heightOpt = cli.add_option("--height", o.height, "window or frame height in pixels")->check(CLI::Range(64, 8192));
  // needs works in one direction only, so both calls are required to refuse a width without a
  // height and the reverse.
  widthOpt->needs(heightOpt);
  heightOpt->needs(widthOpt);
  std::string insetsText;
  auto* insetsOpt = cli.add_option("--insets", insetsText,
                                   "TOP,BOTTOM: pixels a phone's notch and home bar cover (the safe area is the rest)")
                        ->check([](const std::string& text) {
                          int top = 0, bottom = 0;
                          return ParseInsets(text, top, bottom);
                        });
  cli.add_option("--scene", o.scene, "scene of assets/Scenes to start")
      ->check([](const std::string& name) {
        // The name becomes part of a path in SceneFile; with dots and slashes refused, something
        // like "../x" cannot lead out of the Scenes folder.
        for (char c : name)
          if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return std::string("a scene name has letters, digits, '_' and '-' only");
        return name.empty() ? std::string("a scene name cannot be empty") : std::string();
      });
  cli.add_flag("--verbose", o.verbose, "debug lines on stderr");
  cli.add_flag("--strict", o.strict, "exit 1 when any error line was logged or a label's text overflowed its box");
  auto* inspectOpt = cli.add_flag("--inspect-save", o.inspectSave,
                                  "print the stored keys and every save bucket of --data-dir, read only, and exit");
  cli.add_flag("--json", o.json, "with --inspect-save: print one JSON document")->needs(inspectOpt);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "conveyor-game: " << e.what() << " (see --help)\n";
    return 2;
  }
  // The checks above parsed into throwaway variables. The same text is parsed again here, so the
  // returned problem needs no look. The frame rate comes first because the test of --seconds
  // multiplies by it.
  if (fpsOpt->count() > 0) {
    ParsePositive(fpsText, o.fps);
    o.fpsGiven = true;
  }
  if (framesOpt->count() > 0) {
    int64_t frames = 0;
    ParseFrames(framesText, frames);
    o.frames = frames;
  }
  if (secondsOpt->count() > 0) {
    double seconds = 0.0;
    ParsePositive(secondsText, seconds);
    const double frames = seconds * o.fps;
    // llround takes 0.5 up to 1, so only smaller products are refused: at 60 frames per second,
    // 0.005 seconds is 0.3 of a frame and fails, 0.01 is 0.6 and runs one frame.
    if (frames < 0.5) {  // rounds to no frame at all
      std::cerr << "conveyor-game: --seconds: " << QuoteShort(secondsText) << " is less than one frame at " << o.fps
                << " frames per second (see --help)\n";
      return 2;
    }
    // Written as a negated "less than" so that an infinite product is refused too; llround has no
    // defined result for counts this large.
    if (!(frames < MAX_FRAMES)) {
      std::cerr << "conveyor-game: --seconds: " << QuoteShort(secondsText)
                << " is more frames than a run can count (see --help)\n";
      return 2;
    }
    o.seconds = seconds;
  }
  if (insetsOpt->count() > 0) {
    ParseInsets(insetsText, o.insetTop, o.insetBottom);
    // Tested after parsing, when o.height holds its final value whatever the order of the words.
    // Insets of 88,68 need a height of at least 157.
    if (o.insetTop + o.insetBottom >= o.height) {
      std::cerr << "conveyor-game: --insets: " << QuoteShort(insetsText) << " leaves nothing of a screen "
                << o.height << " pixels high (see --help)\n";
      return 2;
    }
  }
  if (seedOpt->count() > 0) {
    uint64_t seed = 0;
    ParseSeed(seedText, seed);
    o.seed = seed;
  }
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  // The data folder must be set before this return. The script, record, screenshot, report and
  // command line fields stay untouched on this path.
  if (o.inspectSave) return -1;  // reads the data folder only, no asset
  // A folder the program may not enter is not a bad command line: the start fails (exit 1).
  std::error_code readError;
  // A file that is merely absent gives false with no error code; readError is set only when the
  // lookup itself fails, for example on a folder without permission. This separates exit code 1
  // from 2.
  const bool sceneFound = std::filesystem::exists(SceneFile(o.scene), readError);
  if (readError) {
    std::cerr << "conveyor-game: cannot read the asset folder " << AssetRoot().string() << ": "
              << readError.message() << " (" << SceneFile(o.scene).string() << ")\n";
    return 1;
  }
  if (!sceneFound) {
    std::cerr << "conveyor-game: --scene: no scene " << QuoteShort(o.scene) << " (" << SceneFile(o.scene).string()
              << ")\n";
    return 2;
  }
  o.script = script;
  o.record = record;
  for (int i = 0; i < argc; ++i) {
    // Words with spaces or quotes are quoted, so the line can be pasted into a shell.
    std::string word = i == 0 ? std::string("conveyor-game") : std::string(argv[i]);
    for (char& c : word)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // one header line, whatever the words
    if (word.find_first_of(" \t'\"\\$") != std::string::npos) {
      std::string quoted = "'";
      // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
      // escaped quote and opens it again: it's becomes 'it'\''s'.
      for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      word = quoted + "'";
    }
    o.commandLine += (i == 0 ? "" : " ") + word;
  }
  o.screenshot = screenshot;
  o.report = report;
  return -1;
}

}  // namespace App
