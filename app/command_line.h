#pragma once
// The program's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/input/screen.h"

namespace App {

struct Options {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  double fps = 60.0;
  bool fpsGiven = false;  ///< --fps was on the command line
  std::filesystem::path dataDir;
  std::optional<uint64_t> seed;
  std::filesystem::path script;
  std::filesystem::path record;  ///< --record: the run written as a replayable script
  std::string commandLine;       ///< the words the program was started with, for a recording
  bool autoplay = false;
  std::filesystem::path screenshot;
  std::filesystem::path report;
  int width = 720;
  int height = 1280;
  int insetTop = 0;     ///< --insets: pixels a notch covers at the top of the screen
  int insetBottom = 0;  ///< --insets: pixels a home bar covers at the bottom
  std::string scene = "Game";
  bool verbose = false;
  bool strict = false;  ///< exit 1 when any error line was logged
  bool inspectSave = false;  ///< print the data folder's saved state and exit (app/inspect_save.h)
  bool json = false;         ///< with inspectSave: one JSON document instead of text
};

/// Parses the command line. Returns -1 to go on, or the exit code to end with at once (0 after
/// --help, 2 for a bad command line, 1 when the asset folder cannot be read; one line on stderr).
int ParseCommandLine(int argc, char** argv, Options& options);

/// The safe area --insets leaves on a screen of `size` pixels (the whole screen without them). A
/// screen smaller than asked for keeps the insets in pixels, the bottom one first, and at least one
/// row between them.
Engine::Rect InsetSafeArea(const Options& options, glm::ivec2 size);

/// Frames a headless run lasts, paused frames included: --frames, or --seconds at --fps, else 600.
int64_t HeadlessFrameLimit(const Options& options);

/// `text` in double quotes for an error line: at most its first 40 characters (a cut ends in
/// "..."), control characters shown as '?', so a huge or binary argument stays one short line.
std::string QuoteShort(std::string_view text);

/// The file of a scene of the asset folder.
std::filesystem::path SceneFile(const std::string& name);

/// `$XDG_DATA_HOME/conveyor-game`, else `~/.local/share/conveyor-game`.
std::filesystem::path DefaultDataDir();

}  // namespace App
