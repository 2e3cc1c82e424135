#pragma once
// Checks that the usage blocks a test compiles are the ones its headers show: every block between
// "// BEGIN name" and "// END name" in the test's source must appear, line for line (leading and
// trailing blanks aside), among the "///" comment lines of the named header.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace HeaderExamples {

inline std::string Trimmed(const std::string& line) {
  size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  size_t end = line.find_last_not_of(" \t\r");
  return line.substr(begin, end - begin + 1);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The names of blocks of `testSource` (relative to the source root) missing from their header
/// `headerFolder/NAME`, or whose header cannot be read; empty when every block is found.
inline std::vector<std::string> BlocksMissingFromHeaders(const std::string& sourceRoot, const std::string& testSource,
                                                         const std::string& headerFolder) {
  std::vector<std::string> missing;
  const std::vector<std::string> test = ReadLines(sourceRoot + "/" + testSource);
  if (test.empty()) return {"cannot read " + testSource};
  for (size_t i = 0; i < test.size(); ++i) {
    const std::string line = Trimmed(test[i]);
    if (line.rfind("// BEGIN ", 0) != 0) continue;
    const std::string name = line.substr(9);
    std::vector<std::string> block;
    for (++i; i < test.size() && Trimmed(test[i]) != "// END " + name; ++i)
      if (!Trimmed(test[i]).empty()) block.push_back(Trimmed(test[i]));
    const std::string header = (headerFolder.empty() ? "" : headerFolder + "/") + name.substr(0, name.find(' '));
    std::vector<std::string> comments;
    for (const std::string& h : ReadLines(sourceRoot + "/" + header)) {
      std::string t = Trimmed(h);
      if (t.rfind("///", 0) == 0 && !Trimmed(t.substr(3)).empty()) comments.push_back(Trimmed(t.substr(3)));
    }
    bool found = false;
    for (size_t start = 0; !found && start + block.size() <= comments.size(); ++start) {
      found = true;
      for (size_t k = 0; found && k < block.size(); ++k) found = comments[start + k] == block[k];
    }
    if (!found || block.empty()) missing.push_back(name);
  }
  return missing;
}

}  // namespace HeaderExamples
