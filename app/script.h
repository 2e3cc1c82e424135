#pragma once
// Timed input scripts: one event a line, `at T VERB ARGS`, T in seconds of game time.
//   down X Y [FINGER] | move X Y [FINGER] | up [FINGER] | press NAME | pause | resume |
//   clock +SECONDS | back | screenshot FILE | quit
// Blank lines and lines starting with '#' are skipped.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/status.h"

namespace App {

struct ScriptEvent {
  enum class Verb { DOWN, MOVE, UP, PRESS, PAUSE, RESUME, CLOCK, BACK, SCREENSHOT, QUIT };
  double at = 0.0;
  Verb verb = Verb::QUIT;
  float x = 0.0f, y = 0.0f;
  int finger = 0;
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

}  // namespace App
