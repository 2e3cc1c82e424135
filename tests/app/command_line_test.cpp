#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/command_line.h"

namespace {

int Parse(std::vector<std::string> words, App::Options& options) {
  words.insert(words.begin(), "conveyor-game");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return App::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(CommandLineTest, ASeedIsAnyUnsignedSixtyFourBitInteger) {
  const struct {
    const char* text;
    uint64_t seed;
  } cases[] = {{"0", 0}, {"7", 7}, {"18446744073709551615", std::numeric_limits<uint64_t>::max()}};
  for (const auto& c : cases) {
    App::Options options;
    ASSERT_EQ(Parse({"--seed", c.text}, options), -1) << c.text;
    EXPECT_EQ(options.seed, c.seed) << c.text;
  }
}

TEST(CommandLineTest, JsonBelongsToTheSaveInspector) {
  App::Options options;
  EXPECT_EQ(Parse({"--json"}, options), 2);
  App::Options inspect;
  ASSERT_EQ(Parse({"--inspect-save", "--json", "--data-dir", "/nowhere"}, inspect), -1);
  EXPECT_TRUE(inspect.inspectSave);
  EXPECT_TRUE(inspect.json);
  EXPECT_EQ(inspect.dataDir, "/nowhere");
}

}  // namespace
