#pragma once
// Runs the game's executable in a child process and collects what it left behind.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace E2E {

struct RunResult {
  int exitCode = -1;
  std::string stderrText;
};

/// The folders FreshDir made; removed when the test program ends (kept with
/// CONVEYOR_KEEP_TEST_DIRS=1, to look at a failure), so repeated runs do not fill /tmp.
inline std::vector<std::filesystem::path>& MadeDirs() {
  static struct Made {
    std::vector<std::filesystem::path> dirs;
    ~Made() {
      if (std::getenv("CONVEYOR_KEEP_TEST_DIRS") != nullptr) return;
      for (const auto& dir : dirs) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
      }
    }
  } made;
  return made.dirs;
}

/// A fresh data folder per test.
inline std::filesystem::path FreshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("conveyor_e2e_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  MadeDirs().push_back(dir);
  return dir;
}

/// Runs the program (`executable`, else the one built) with `arguments` and --strict, so any error
/// line fails the run; `environment` holds extra NAME=VALUE words, `wrapper` a command to run it
/// under (a virtual display).
inline RunResult RunGame(const std::string& arguments, const std::filesystem::path& dir,
                         const std::string& environment = "", const std::string& wrapper = "",
                         const std::filesystem::path& executable = CONVEYOR_GAME_EXE) {
  std::filesystem::path err = dir / "stderr.txt";
  std::string command = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + environment + " " + wrapper + " '" +
                        executable.string() + "' --strict " + arguments + " 2> '" + err.string() + "' > /dev/null";
  int status = std::system(command.c_str());
  RunResult run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  run.stderrText = text.str();
  return run;
}

/// The data-folder and report options of a run whose files live in `dir` (report: dir/r.json).
inline std::string DataAndReport(const std::filesystem::path& dir) {
  return " --data-dir '" + dir.string() + "' --report '" + (dir / "r.json").string() + "'";
}

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

/// Lines of `text` that hold `part`.
inline int CountLines(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

}  // namespace E2E
