/*
 * Checks how command-line words become App::Options and which are refused. The tests go through
 * Parse(), which builds an argument array as main() would receive it; a result of -1 goes with
 * filled options and 2 with a refusal. The last test feeds parsed insets to InsetSafeArea() for
 * several screen sizes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/command_line.h"

namespace {

int Parse(std::vector<std::string> words, App::Options& options) {
  // The program name takes slot 0. It is inserted before the pointers are collected, because
  // inserting moves the strings and would leave earlier pointers dangling.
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

// The flag is refused alone and accepted together with --inspect-save.
TEST(CommandLineTest, JsonBelongsToTheSaveInspector) {
  App::Options options;
  EXPECT_EQ(Parse({"--json"}, options), 2);
  App::Options inspect;
  ASSERT_EQ(Parse({"--inspect-save", "--json", "--data-dir", "/nowhere"}, inspect), -1);
  EXPECT_TRUE(inspect.inspectSave);
  EXPECT_TRUE(inspect.json);
  EXPECT_EQ(inspect.dataDir, "/nowhere");
}

TEST(CommandLineTest, InsetsAreTwoWholePixelCountsThatLeaveSomeScreen) {
  App::Options notch;
  ASSERT_EQ(Parse({"--insets", "88,68"}, notch), -1);
  EXPECT_EQ(notch.insetTop, 88);
  EXPECT_EQ(notch.insetBottom, 68);
  App::Options none;
  ASSERT_EQ(Parse({}, none), -1);
  EXPECT_EQ(none.insetTop + none.insetBottom, 0);
  // Besides malformed pairs, the list holds well-formed ones that use up the height: 700 + 580 =
  // 1280 on the default screen, and 320 + 320 = 640 on one made that high.
  const std::vector<std::vector<std::string>> refused = {
      {"--insets", "88"},       {"--insets", "88,"},   {"--insets", ",68"},   {"--insets", "-1,68"},
      {"--insets", "88,68,0"},  {"--insets", "8.5,6"}, {"--insets", "a,b"},   {"--insets", " 88,68"},
      {"--insets", "700,580"},  // nothing left of the 1280 pixels
      {"--width", "720", "--height", "640", "--insets", "320,320"},
  };
  for (const auto& words : refused) {
    App::Options options;
    EXPECT_EQ(Parse(words, options), 2) << words.back();
  }
}

TEST(CommandLineTest, TheInsetsLeaveTheSafeAreaBetweenThemOnAnyScreen) {
  App::Options options;
  ASSERT_EQ(Parse({"--insets", "88,68"}, options), -1);
  // The rectangle's y counts up from the bottom edge, so it starts at the bottom inset: 1280 - 88
  // - 68 leaves 1124 rows from y = 68. When the insets exceed the height, one row remains and y is
  // held on the screen, as with 63 for a height of 64.
  const struct {
    const char* name;
    glm::ivec2 size;
    Engine::Rect safe;
  } cases[] = {
      {"as asked", {720, 1280}, {{0, 68}, {720, 1124}}},
      {"a smaller window keeps the pixels", {684, 1216}, {{0, 68}, {684, 1060}}},
      {"a window lower than both keeps one row", {720, 100}, {{0, 68}, {720, 1}}},
      {"lower than the home bar", {720, 64}, {{0, 63}, {720, 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(App::InsetSafeArea(options, c.size), c.safe) << c.name;
  EXPECT_EQ(App::InsetSafeArea(App::Options{}, {720, 1280}), (Engine::Rect{{0, 0}, {720, 1280}}));
}

}  // namespace
