/*
 * Reads scripts of timed commands, `at T VERB ARGS`, into events for a replay, and the `#` lines
 * at the top into a key and value header. LoadScript and LoadScriptHeader read the file and pass
 * its text to ParseScript and ParseScriptHeader, which work independently of each other.
 * ParseScript checks line by line, sorts the events by time, then checks the clock shifts in that
 * order; the first problem ends it with a message naming file and line.
 */
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "app/command_line.h"
#include "platform/scene/compat.h"
#include "platform/scene/time.h"

namespace App {

namespace {

// The whole word must be a number: "12x" fails because `ptr` stops early, and "inf" or "nan" fail
// the finite check. A leading plus is skipped by hand, as from_chars does not take one.
bool ParseDouble(const std::string& word, double& value) {
  const char* begin = word.data();
  const char* end = begin + word.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = Engine::Compat::FromChars(begin, end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ParseInt(const std::string& word, int& value) {
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && ptr == word.data() + word.size();
}

}  // namespace

// Events gather in a local list and reach `out` only at the end, so a failed parse leaves the
// caller's list as it was.
Engine::Status ParseScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& out) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::vector<ScriptEvent> events;
  std::map<int, std::string> clockLines;  // line number -> the line quoted, for the range check
  while (std::getline(lines, line)) {
    ++number;
    // getline removes only the newline; files with CRLF line ends would otherwise keep a stray
    // '\r' at the end of each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty() || words[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      return Engine::Status::Fail(fileName + ":" + std::to_string(number) + ": " + why + " in " + QuoteShort(line));
    };
    ScriptEvent e;
    e.line = number;
    // At least three words are needed before words[2] is read as the verb and `args` is computed,
    // which would wrap around below three.
    if (words[0] != "at" || words.size() < 3) return fail("expected `at T VERB ARGS`");
    if (!ParseDouble(words[1], e.at) || e.at < 0.0) return fail("bad time " + QuoteShort(words[1]));
    const std::string& verb = words[2];
    const size_t args = words.size() - 3;
    auto arg = [&](size_t i) -> const std::string& { return words[3 + i]; };
    // Fills the event's point and optional finger and returns the problem, empty when there is
    // none. `at 1.25 down 360 400 0` has args 3: x 360, y 400, finger 0.
    auto point = [&](bool withFinger) -> std::string {
      double x = 0, y = 0;
      if (args < 2 || args > 3) return "expected X Y [FINGER]";
      if (!ParseDouble(arg(0), x) || !ParseDouble(arg(1), y)) return "bad coordinates";
      e.x = static_cast<float>(x);
      e.y = static_cast<float>(y);
      if (args == 3 && (!ParseInt(arg(2), e.finger) || e.finger < 0 || e.finger > 9)) return "bad finger (0..9)";
      (void)withFinger;
      return "";
    };
    std::string problem;
    if (verb == "down") {
      e.verb = ScriptEvent::Verb::DOWN;
      problem = point(true);
    } else if (verb == "move") {
      e.verb = ScriptEvent::Verb::MOVE;
      problem = point(true);
    } else if (verb == "up") {
      e.verb = ScriptEvent::Verb::UP;
      // Two arguments are refused because they could be neither a lone finger nor a finger with a
      // full point.
      if (args == 2 || args > 3) problem = "expected `up [FINGER [X Y]]`";
      else if (args >= 1 && (!ParseInt(arg(0), e.finger) || e.finger < 0 || e.finger > 9)) problem = "bad finger (0..9)";
      else if (args == 3) {
        double x = 0, y = 0;
        if (!ParseDouble(arg(1), x) || !ParseDouble(arg(2), y)) problem = "bad coordinates";
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        // Tells a release at a given point from a plain `up`, whose x and y were never set by the
        // script.
        e.hasPoint = true;
      }
    } else if (verb == "frames") {
      e.verb = ScriptEvent::Verb::FRAMES;
      if (args == 0) problem = "expected `frames MS...`";
      // Stops at the first bad duration, so the message names that one.
      for (size_t i = 0; i < args && problem.empty(); ++i) {
        double ms = 0.0;
        // A frame lasts from a microsecond to the window loop's longest step (100 ms).
        if (!ParseDouble(arg(i), ms) || !(ms >= 0.001 && ms <= 100.0))
          problem = "bad frame duration " + QuoteShort(arg(i)) + " (milliseconds from 0.001 to 100)";
        else e.framesUs.push_back(std::llround(ms * 1000.0));
      }
    } else if (verb == "press") {
      e.verb = ScriptEvent::Verb::PRESS;
      if (args < 1) problem = "expected `press NAME`";
      else {
        // Names may hold spaces: the rest of the line after the verb.
        size_t at = line.find(verb, line.find(words[1]) + words[1].size()) + verb.size();
        e.text = line.substr(at);
        e.text.erase(0, e.text.find_first_not_of(" \t"));
        e.text.erase(e.text.find_last_not_of(" \t") + 1);
      }
    } else if (verb == "pause" || verb == "resume" || verb == "back" || verb == "quit") {
      e.verb = verb == "pause" ? ScriptEvent::Verb::PAUSE
               : verb == "resume" ? ScriptEvent::Verb::RESUME
               : verb == "back" ? ScriptEvent::Verb::BACK
                                : ScriptEvent::Verb::QUIT;
      if (args != 0) problem = "`" + verb + "` takes no arguments";
    } else if (verb == "clock") {
      e.verb = ScriptEvent::Verb::CLOCK;
      // The sign is required, so `clock 5` is an error rather than a guess between setting and
      // shifting the clock.
      if (args != 1 || (arg(0)[0] != '+' && arg(0)[0] != '-') || !ParseDouble(arg(0), e.seconds))
        problem = "expected `clock +SECONDS`";
    } else if (verb == "screenshot") {
      e.verb = ScriptEvent::Verb::SCREENSHOT;
      if (args != 1) problem = "expected `screenshot FILE`";
      else e.text = arg(0);
    } else {
      problem = "unknown verb " + QuoteShort(verb);
    }
    if (!problem.empty()) return fail(problem);
    // Kept by line number because the sort below moves events away from their lines, and the range
    // check still has to quote the right one.
    if (e.verb == ScriptEvent::Verb::CLOCK) clockLines[number] = QuoteShort(line);
    events.push_back(std::move(e));
  }
  // Stable, so events with equal times keep the order of the file. A recording relies on it: its
  // `clock` line must stay ahead of the `resume` at the same time.
  std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
  // The shifted clock must stay a time stamp of 64-bit milliseconds from 1970 on, or what is
  // saved from it (the pause time, the session stamps) turns negative.
  long double clockMs = static_cast<long double>(Engine::Clock::UtcNowMs());
  // Shifts add up in time order and the sum is checked after each one, so a shift that leaves the
  // range fails even if a later one would bring it back.
  for (const ScriptEvent& e : events) {
    if (e.verb != ScriptEvent::Verb::CLOCK) continue;
    clockMs += static_cast<long double>(e.seconds) * 1000.0L;
    if (clockMs < 0.0L || clockMs >= 9223372036854775807.0L) {
      return Engine::Status::Fail(fileName + ":" + std::to_string(e.line) +
                                  ": the shift takes the clock out of the range of 64-bit milliseconds from 1970 in " +
                                  clockLines[e.line]);
    }
  }
  out = std::move(events);
  return Engine::Status::Ok();
}

ScriptHeader ParseScriptHeader(const std::string& text) {
  ScriptHeader header;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The header ends at the first line that does not start with '#', an empty one included; `#`
    // lines further down are plain comments.
    if (line.empty() || line[0] != '#') break;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(1, colon - 1);
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    // A key is a single word, which leaves prose such as `# see also: x` out of the header.
    if (key.empty() || key.find(' ') != std::string::npos) continue;
    // Keys are stored in lower case, so `# Seed: 7` is found under "seed". The parameter is
    // unsigned char because tolower is undefined for negative values.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    // A repeated key keeps its last value. Only the first colon splits the line, so a value may
    // contain more of them.
    header[key] = value;
  }
  return header;
}

// Reports no error: a file that cannot be opened gives an empty header, the same as a script
// without one. LoadScript is the call that tells the two apart.
ScriptHeader LoadScriptHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return ParseScriptHeader(text.str());
}

// An empty file is a valid script and gives no events; only a file that cannot be opened fails
// here. The path goes along as the name shown in parse errors.
Engine::Status LoadScript(const std::filesystem::path& file, std::vector<ScriptEvent>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Engine::Status::Fail(file.string() + ": cannot open the script");
  std::stringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), file.string(), out);
}

}  // namespace App
