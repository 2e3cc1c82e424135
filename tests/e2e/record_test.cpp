// A run written with --record replays headless to the same game.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "run_program.h"

using namespace E2E;

namespace {

// Copies the whole file through its stream buffer. A file that cannot be opened gives an empty
// string, so a recording that was never written fails the searches on its text.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// What must come out the same when a recording is replayed.
void ExpectSameGame(const nlohmann::json& recorded, const nlohmann::json& replayed) {
  // EXPECT lets the loop go on after a mismatch, so a failed replay names each figure that
  // differs. The purchases of the built-in player are not compared, because the replay runs
  // without --autoplay.
  for (const char* key : {"frames", "money", "levels", "bullets_fired", "cubes_knocked", "cubes_piped",
                          "objects_spawned", "golden_spawned", "popups_shown", "screens"})
    EXPECT_EQ(recorded[key], replayed[key]) << key;
}

std::string Quoted(const std::filesystem::path& file) { return "'" + file.string() + "'"; }

// Plays each case once with --record, then replays the recording in a second folder. With separate
// folders the replay neither starts from the first run's saved data nor overwrites its r.json,
// which is read afterwards.
TEST(RecordTest, ARecordedHeadlessRunReplaysToTheSameFigures) {
  struct Case {
    std::string name;
    std::string arguments;  // besides the data folder, report and recording
    std::string script;     // a hand-written script, if any
  };
  // In the first script the clock jumps 95 seconds between the pause and the resume, which is the
  // time away that must show one pop-up.
  const std::vector<Case> cases = {
      // Two fingers, a release away from the last move, a pause with time away, the back key.
      {"script", "--seed 11 --seconds 40",
       "at 0.5 down 300 700\nat 1 move 420 690\nat 1.5 down 200 650 1\nat 2 up 1\nat 6 move 380 720\n"
       "at 12 up 0\nat 12.5 down 340 700\nat 20 pause\nat 20.5 clock +95\nat 21 resume\nat 22 back\n"
       "at 30 up\n"},
      // The built-in player's taps and purchases are recorded as what it did, not as --autoplay.
      {"autoplay", "--seed 4 --seconds 90 --autoplay", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto played = FreshDir("record_" + c.name);
    auto replayed = FreshDir("replay_" + c.name);
    std::string arguments = "--headless " + c.arguments;
    if (!c.script.empty()) {
      WriteText(played / "play.txt", c.script);
      arguments += " --script " + Quoted(played / "play.txt");
    }
    RunResult first = RunGame(arguments + " --record " + Quoted(played / "rec.txt") + DataAndReport(played), played);
    // A failed ASSERT leaves the whole test, so the remaining cases are not run either.
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    const std::string recording = ReadText(played / "rec.txt");
    EXPECT_NE(recording.find("# seed: "), std::string::npos);
    EXPECT_NE(recording.find("# version: "), std::string::npos);
    // RunGame puts --strict in front of the arguments, hence the order here. The second case looks
    // for "--strict --headless --seed 4 --seconds 90 --autoplay"; whatever follows on the line,
    // such as the folders, is not checked.
    EXPECT_NE(recording.find("# command: conveyor-game --strict --headless " + c.arguments), std::string::npos);
    EXPECT_NE(recording.find(" down "), std::string::npos) << "the fingers are in the recording";

    // The replay takes its seed, frame rate and length from the recording alone.
    RunResult second = RunGame("--headless --script " + Quoted(played / "rec.txt") + DataAndReport(replayed), replayed);
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    // The exit code alone would not show a version notice, since a replay of another version also
    // ends with 0.
    EXPECT_EQ(second.stderrText, "") << "same version, same assets: nothing to say";
    nlohmann::json a = ReadJson(played / "r.json");
    nlohmann::json b = ReadJson(replayed / "r.json");
    ExpectSameGame(a, b);
    // Two runs in which nothing happened would also have equal figures, so the first must have
    // knocked some cubes.
    EXPECT_GT(a["cubes_knocked"].get<int>(), 0) << "the run played";
    if (c.name == "script") {
      EXPECT_EQ(a["popups_shown"], 1) << "the time away paid";
    } else {
      EXPECT_GT(a["autoplay_purchases"].get<int>(), 0);
    }
  }
}

// One 30-frame recording is the source of every altered script. Changing one thing at a time ties
// the message on stderr to that change.
TEST(RecordTest, AReplayOfAnotherVersionSaysSoAndABadHeaderIsABadScript) {
  auto dir = FreshDir("record_header");
  RunResult made = RunGame("--headless --frames 30 --record " + Quoted(dir / "rec.txt") + DataAndReport(dir), dir);
  ASSERT_EQ(made.exitCode, 0) << made.stderrText;
  const std::string recording = ReadText(dir / "rec.txt");

  // The pattern stops at the line's end, so only the version changes and the rest of the recording
  // stays as it was.
  WriteText(dir / "old.txt", std::regex_replace(recording, std::regex("# version: [^\n]*"), "# version: 0.0.1"));
  RunResult old = RunGame("--headless --script " + Quoted(dir / "old.txt") + DataAndReport(dir), dir);
  EXPECT_EQ(old.exitCode, 0) << old.stderrText;
  // An empty part is found in any line, so this counts all lines of stderr: the notice must be the
  // only one.
  EXPECT_EQ(CountLines(old.stderrText, ""), 1) << old.stderrText;
  EXPECT_NE(old.stderrText.find("recorded by version \"0.0.1\""), std::string::npos) << old.stderrText;
  EXPECT_EQ(ReadJson(dir / "r.json")["frames"], 30) << "it still replays, to its quit";

  // The pattern in from is replaced by to; an empty from means that to is appended as a new last
  // line. The text in mention must appear on stderr.
  struct Case {
    std::string from, to, mention;
  };
  // The second seed is 2^64, one more than an unsigned 64-bit integer can hold. The last line
  // gives an X without its Y.
  const std::vector<Case> bad = {
      {"# seed: [^\n]*", "# seed: -4", "bad seed"},
      {"# seed: [^\n]*", "# seed: 18446744073709551616", "bad seed"},
      {"# clock: [^\n]*", "# clock: soon", "bad clock"},
      {"# fps: [^\n]*", "# fps: 0", "bad fps"},
      // Lines added to the recording.
      {"", "at 0 frames 250", "frame duration"},
      {"", "at 0 frames", "frames MS"},
      {"", "at 0 up 0 12", "up [FINGER [X Y]]"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.to);
    std::string text = c.from.empty() ? recording + c.to + "\n" : std::regex_replace(recording, std::regex(c.from), c.to);
    WriteText(dir / "bad.txt", text);
    RunResult run = RunGame("--headless --script " + Quoted(dir / "bad.txt") + DataAndReport(dir), dir);
    // A script that is refused ends with 2, which sets it apart from the 1 that --strict gives
    // after an error line.
    EXPECT_EQ(run.exitCode, 2) << run.stderrText;
    EXPECT_EQ(CountLines(run.stderrText, ""), 1) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.mention), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("bad.txt"), std::string::npos) << run.stderrText;
  }
}

TEST(RecordTest, AWindowedRunPlayedWithSyntheticInputReplaysHeadless) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0 || std::system("command -v xdotool > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no virtual display here (xvfb-run and xdotool are needed)";
  auto played = FreshDir("record_window");
  auto replayed = FreshDir("replay_window");
  // The game runs in a window for 14 s; a driver finds it and plays with the mouse.
  WriteText(played / "drive.sh",
            "set -u\n"
            "\"$@\" &\n"
            "game=$!\n"
            "for i in $(seq 100); do w=$(xdotool search --name '^Conveyor$' 2>/dev/null | head -1); "
            "[ -n \"$w\" ] && break; sleep 0.1; done\n"
            "[ -z \"${w:-}\" ] && { kill $game; echo 'no window' >&2; exit 3; }\n"
            "sleep 2\n"
            "xdotool mousemove --window $w 360 560 mousedown 1\n"
            "for x in 300 260 220 260 300 340 300 260; do sleep 0.5; xdotool mousemove --window $w $x 570; done\n"
            "sleep 3\n"
            "xdotool mouseup 1\n"
            "sleep 0.5; xdotool mousemove --window $w 340 600 mousedown 1; sleep 2; xdotool mouseup 1\n"
            "wait $game\n");
  // The driver script receives this command line as its own arguments and starts it with "$@", so
  // the shell must see the quoted paths as separate words.
  const std::string game = std::string("'") + CONVEYOR_GAME_EXE + "' --strict --seconds 14 --record " +
                           Quoted(played / "rec.txt") + DataAndReport(played);
  const std::string command = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24' "
                              "bash " + Quoted(played / "drive.sh") + " " + game + " 2> " +
                              Quoted(played / "stderr.txt");
  int status = std::system(command.c_str());
  // The driver ends by waiting for the game, so its status is the game's own, or 3 if no window
  // turned up in 100 tries.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(played / "stderr.txt");
  const std::string recording = ReadText(played / "rec.txt");
  ASSERT_NE(recording.find(" frames "), std::string::npos) << "a window's frames carry their durations";
  ASSERT_NE(recording.find(" down "), std::string::npos) << "the driver's press reached the game";

  RunResult replay = RunGame("--headless --script " + Quoted(played / "rec.txt") + DataAndReport(replayed), replayed);
  ASSERT_EQ(replay.exitCode, 0) << replay.stderrText;
  nlohmann::json a = ReadJson(played / "r.json");
  nlohmann::json b = ReadJson(replayed / "r.json");
  ExpectSameGame(a, b);
  // Equal counts of zero would pass the comparison above, so the held button must have fired at
  // least once.
  EXPECT_GT(a["bullets_fired"].get<int>(), 0) << "holding the mouse fired";
}

}  // namespace
