/*
 * Loads sound lists from JSON and checks the resulting entries or the error text. The fixture
 * writes a real WAV file to a temporary folder and points the asset root there; each test then
 * writes its own list and loads it by relative path. The last test loads the game's own list
 * instead.
 */
#include "audio/audio_sound_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "audio_test_rig.h"
#include "platform/assets/assets.h"

using namespace AudioTest;

namespace {

class AudioSoundListTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() / "Audio");
    Engine::Status written = Engine::WriteWav(dir.Path() / "Audio" / "Tick.wav", *Clip("Tick", 0.25));
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // clip; TearDown still runs.
    ASSERT_TRUE(written) << written.Error();
    Engine::Assets::SetRoot(dir.Path());
  }
  // The asset root is shared by the whole process, so it must not stay on this test's temporary
  // folder.
  void TearDown() override { Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets"); }
  // The temporary stream closes at the end of the statement, so the text is on file before Load()
  // reads it.
  void Write(const std::string& text) { std::ofstream(dir.Path() / "Audio" / "SoundList.json") << text; }
  Engine::Result<std::shared_ptr<const PlumekAudio::AudioSoundList>> Load() {
    return PlumekAudio::LoadAudioSoundList("Audio/SoundList.json");
  }

  TempDir dir;
  Engine::TestWorld world;
};

TEST_F(AudioSoundListTest, LoadsNamedSoundsSharingClipsAndLeavesOthersWithout) {
  // Three ways to leave something out: no volume gives 1, a null clip gives none, and an absent
  // entry such as Upgrade gives none too.
  Write(R"({ "Shot": { "audioClip": "Audio/Tick.wav", "volume": 0.7 },
             "AutoButton": { "audioClip": "Audio/Tick.wav" },
             "MusicMenu": { "audioClip": null } })");
  auto loaded = Load();
  ASSERT_TRUE(loaded) << loaded.Error();
  std::shared_ptr<const PlumekAudio::AudioSoundList> list = *loaded;
  ASSERT_TRUE(list->Shot.audioClip);
  EXPECT_NEAR(list->Shot.audioClip->Length(), 0.25, 1e-3);
  EXPECT_FLOAT_EQ(list->Shot.volume, 0.7f);
  EXPECT_EQ(list->AutoButton.audioClip, list->Shot.audioClip) << "one clip per file";
  EXPECT_FLOAT_EQ(list->AutoButton.volume, 1.0f);
  EXPECT_FALSE(list->MusicMenu.audioClip);
  EXPECT_FALSE(list->Upgrade.audioClip);
  EXPECT_EQ(Load().Value(), list) << "loaded once, shared";
}

struct BadList {
  const char* text;
  // Text the error must contain besides the file name. For the cut-off JSON there is no entry to
  // name, so it is the file name again.
  const char* mentions;
};
void PrintTo(const BadList& c, std::ostream* os) { *os << c.text; }

class AudioSoundListErrorTest : public AudioSoundListTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(AudioSoundListErrorTest, BadFilesNameTheFileAndTheEntry) {
  Write(GetParam().text);
  auto loaded = Load();
  EXPECT_FALSE(loaded);
  const std::string& error = loaded.Error();
  EXPECT_NE(error.find("SoundList.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSoundListErrorTest,
    ::testing::Values(BadList{R"({ "Shot": { "volume": "loud" } })", "Shot: volume"},
                      BadList{R"({ "Shoot": {} })", "Shoot"},
                      BadList{R"({ "Shot": { "audioClip": "Audio/Missing.wav" } })", "Missing.wav"},
                      BadList{R"({ "Shot": { "audioClip": {"ref": "x"} } })", "Shot"},
                      BadList{R"({ "Shot": )", "SoundList.json"}));

TEST(GameSoundListTest, EveryListedClipOfTheGameLoads) {
  Engine::TestWorld world;
  Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
  auto loaded = PlumekAudio::LoadAudioSoundList("Audio/SoundList.json");
  ASSERT_TRUE(loaded) << loaded.Error();
  const PlumekAudio::AudioSoundList* list = loaded->get();
  // MusicMenu is not in this set, so the game's list may leave it without a clip.
  for (const auto* sound : {&list->ButtonNegative, &list->AutoButton, &list->Talk, &list->NewRecord, &list->MusicMain,
                            &list->Shot, &list->ShotEnd, &list->Upgrade})
    EXPECT_TRUE(sound->audioClip);
}

}  // namespace
