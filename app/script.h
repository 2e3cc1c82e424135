#pragma once
// Timed input scripts: one event a line, `at T VERB ARGS`, T in seconds of game time.
//   down X Y [FINGER] | move X Y [FINGER] | up [FINGER [X Y]] | press NAME | pause | resume |
//   clock +SECONDS | back | screenshot FILE | frames MS... | quit
// `frames` gives the durations of the frames from T on, in milliseconds (to the microsecond), so
// a recording of a windowed run replays on the frames it was played on.
// Blank lines and lines starting with '#' are skipped; the comment lines at the top of the file
// that read `# key: value` make its header (a recording's version, seed and command line).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/status.h"

namespace App {

struct ScriptEvent {
  enum class Verb { DOWN, MOVE, UP, PRESS, PAUSE, RESUME, CLOCK, BACK, SCREENSHOT, FRAMES, QUIT };
  double at = 0.0;
  Verb verb = Verb::QUIT;
  float x = 0.0f, y = 0.0f;
  bool hasPoint = false;  ///< `up FINGER X Y`: the release happens there
  int finger = 0;
  std::vector<int64_t> framesUs;  ///< `frames`: each frame's duration in microseconds
  double seconds = 0.0;
  std::string text;  // control name or screenshot file
  int line = 0;
};

/// Parses a whole script; fails with "FILE:LINE: what is wrong" at the first bad line, quoting
/// only the line's start. A `clock` shift that would take the clock (from now, with the shifts
/// before it) outside 64-bit milliseconds from 1970 is a bad line. Events come out in time order
/// (lines with the same time keep their order).
Engine::Status ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out);
Engine::Status LoadScript(const std::filesystem::path& file, std::vector<ScriptEvent>& out);

/// The `# key: value` lines of the comment block a script starts with, keys lower-cased.
using ScriptHeader = std::map<std::string, std::string>;
ScriptHeader ParseScriptHeader(const std::string& text);
/// Reads the file's header; an empty header when it cannot be read.
ScriptHeader LoadScriptHeader(const std::filesystem::path& file);

}  // namespace App
