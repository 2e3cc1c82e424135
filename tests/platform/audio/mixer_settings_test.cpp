/*
 * Loads the game's own mixer description from the source tree, configures a real mixer with it and
 * checks what a player would hear under four snapshots. A second test goes straight to the parser
 * with broken texts and checks how the failure is worded. Loading and parsing both hand back a
 * Result, so a test looks at success first and then takes either the settings or the error text.
 */
#include "platform/audio/mixer_settings.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"

namespace {

using namespace Engine;

TEST(MixerSettings, TheGameMixerHasItsFourGroupsInOrderAndFourSwitchSnapshots) {
  const std::string file = std::string(CONVEYOR_SOURCE_DIR) + "/assets/Audio/Mixer.json";
  Result<MixerSettings> r = LoadMixerSettings(file);
  // Fatal on failure, because the settings are dereferenced two lines below.
  ASSERT_TRUE(r) << r.Error();
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Configure(*r));
  // The audio manager makes channel i for group i: master, music, effects, upgrade sound.
  std::vector<std::string> names;
  // The position in this list is the channel number, so the whole vector is compared, order
  // included.
  for (MixerGroupId g : mixer.FindMatchingGroups("")) names.push_back(mixer.GroupName(g));
  EXPECT_EQ(names, (std::vector<std::string>{"Master", "Music", "SFX", "Upgrade"}));

  const MixerGroupId music = mixer.FindGroup("Music");
  const MixerGroupId upgrade = mixer.FindGroup("Upgrade");
  struct Case {
    const char* snapshot;
    float music, upgrade;
  } cases[] = {{"All", 1, 1}, {"None", 0, 0}, {"MusicOnly", 1, 0}, {"SFXOnly", 0, 1}};
  // Read before the first transition, so "All" has to be the snapshot that Configure leaves
  // active.
  EXPECT_EQ(mixer.ActiveSnapshot(), mixer.FindSnapshot("All"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snapshot);
    ASSERT_TRUE(mixer.FindSnapshot(c.snapshot));
    mixer.TransitionToSnapshot(mixer.FindSnapshot(c.snapshot));
    // No time passes after the transition, so the new volumes must apply at once.
    EXPECT_FLOAT_EQ(mixer.GroupChainVolume(music), c.music);
    EXPECT_FLOAT_EQ(mixer.GroupChainVolume(upgrade), c.upgrade);  // the upgrade sound is an effect
  }
}

TEST(MixerSettings, BadFilesNameTheSourceAndTheField) {
  // expected is a fragment of the message, not the full text.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "the top level is not an object"},
      {"{}", "top level: \"groups\" is missing"},
      {R"({"groups": {}})", "groups: expected an array"},
      {R"({"groups": [{"volume": 1}]})", "groups[0]: \"name\" is missing"},
      {R"({"groups": [{"name": 3}]})", "groups[0].name: expected a string"},
      {R"({"groups": [{"name": "A", "volume": "loud"}]})", "groups[0].volume: expected a number"},
      {R"({"groups": [{"name": "A", "volume": 1.5}]})", "groups[0]: volume 1.5"},
      {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "groups[1]: group \"A\" is listed twice"},
      {R"({"groups": [{"name": "B", "parent": "A"}, {"name": "A"}]})",
       "groups[0]: parent \"A\" is not a group listed before it"},
      {R"({"groups": [{"name": "A"}], "snapshots": [{"name": "S", "volumes": {"X": 1}}]})",
       "snapshots[0].volumes: \"X\" is not a group"},
      {R"({"groups": [{"name": "A"}], "snapshots": [{"name": "S", "volumes": {"A": -1}}]})",
       "snapshots[0].volumes.A: volume -1"},
      {R"({"groups": [{"name": "A"}], "snapshots": [{"name": "S"}, {"name": "S"}]})",
       "snapshots[1]: snapshot \"S\" is listed twice"},
      {R"({"groups": [], "startSnapshot": "Loud"})", "startSnapshot: \"Loud\" is not a snapshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<MixerSettings> r = ParseMixerSettings(c.text, "Audio/Bad.json");
    EXPECT_FALSE(r);
    // rfind with start 0 can match at position 0 alone, which makes this a starts-with test.
    EXPECT_EQ(r.Error().rfind("Audio/Bad.json: ", 0), 0u) << r.Error();
    EXPECT_NE(r.Error().find(c.expected), std::string::npos) << r.Error();
  }
  EXPECT_NE(LoadMixerSettings("/nonexistent/Mixer.json").Error().find("/nonexistent/Mixer.json: cannot open"),
            std::string::npos);
}

}  // namespace
