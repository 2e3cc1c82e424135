/*
 * Checks the built-in pool of rival names: ten groups of fixed sizes, each written in a single
 * script, with valid UTF-8 throughout. One pass over the groups gathers sizes, scripts and
 * distinct names, which are compared afterwards.
 */
#include "gameplay/ranking/rival_names.h"

#include <gtest/gtest.h>

#include <set>

#include "core/utils/utf8.h"

namespace {

// The script a name is written in, by its first code point.
std::string Script(const std::string& name) {
  char32_t cp;
  PlumekCore::Utils::Utf8::Decode(reinterpret_cast<const unsigned char*>(name.data()),
                                  reinterpret_cast<const unsigned char*>(name.data() + name.size()), cp);
  // Only an ASCII first letter counts as latin; a name that starts with É would come back as
  // other.
  if (cp < 0x80) return "latin";
  if (cp >= 0x3040 && cp <= 0x309F) return "hiragana";
  if (cp >= 0xAC00 && cp <= 0xD7A3) return "hangul";
  if (cp >= 0x4E00 && cp <= 0x9FFF) return "han";
  return "other";
}

TEST(RivalNamesTest, TenGroupsOfTheirSizesAndScripts) {
  const auto& groups = PlumekGameplay::RivalNameGroups();
  ASSERT_EQ(groups.size(), 10u);
  std::vector<size_t> sizes;
  std::vector<std::string> scripts;
  std::set<std::string> distinct;
  size_t total = 0;
  for (const auto& g : groups) {
    sizes.push_back(g.names.size());
    std::set<std::string> inGroup;
    for (const std::string& n : g.names) {
      inGroup.insert(Script(n));
      distinct.insert(n);
      // FirstInvalid gives the length of the text when it finds no bad byte.
      EXPECT_EQ(PlumekCore::Utils::Utf8::FirstInvalid(n), n.size()) << n;
    }
    EXPECT_EQ(inGroup.size(), 1u) << g.what;
    scripts.push_back(*inGroup.begin());
    total += g.names.size();
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{62, 20, 11, 10, 24, 61, 20, 11, 10, 24}));
  EXPECT_EQ(scripts, (std::vector<std::string>{"latin", "han", "hiragana", "hangul", "latin", "latin", "han",
                                               "hiragana", "hangul", "latin"}));
  // The groups add up to 127 + 126 = 253 entries, of which 3 are repeats, leaving 250 distinct
  // names.
  EXPECT_EQ(total, 253u);
  EXPECT_EQ(distinct.size(), 250u);
}

}  // namespace
