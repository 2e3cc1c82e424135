/*
 * Checks that the sound toggle switches music and effects together and shows the matching picture.
 * A press goes to the audio manager first, which stores both switches and picks the snapshot, and
 * then to the On and Off objects. Restarting the run shows that a new toggle takes its picture
 * from the stored value.
 */
#include "audio/sound_toggle_widget.h"

#include <gtest/gtest.h>

#include "audio_test_rig.h"

using namespace AudioTest;

namespace {

class SoundToggleWidgetTest : public ::testing::Test {
protected:
  // A toggle with its two pictures, created before audio like a scene the start-up activates later.
  Engine::Ref<PlumekGameplay::SoundToggleWidget> MakeToggle() {
    auto object = Engine::GameObject::Create("SoundToggle");
    auto toggle = object->AddComponent<PlumekGameplay::SoundToggleWidget>();
    toggle->m_on = Engine::GameObject::Create("On", &object->GetTransform());
    toggle->m_off = Engine::GameObject::Create("Off", &object->GetTransform());
    return toggle;
  }
  std::string ActiveSnapshot() { return WorldMixer().SnapshotName(WorldMixer().ActiveSnapshot()); }

  TempDir dir;
  AppRun run{dir.Path() / "prefs.sqlite3"};
};

TEST_F(SoundToggleWidgetTest, OnePressTurnsBothOffTheNextBothOnAndTheRestartShowsTheStoredSwitch) {
  {
    auto audio = PlumekAudio::StartAudio(MakeAudioInterface().Get());
    audio->SetSFXEnabled(false);  // stored that way: music on, effects off
  }
  run.Restart();
  auto audio = PlumekAudio::StartAudio(MakeAudioInterface().Get());
  auto toggle = MakeToggle();
  // The toggle picks up the stored switches in its first frame; until then both pictures are
  // active.
  run.World().Step(1);
  // Music is on and effects are off, and the On picture shows: the picture follows the music
  // switch.
  EXPECT_TRUE(toggle->m_on->ActiveSelf());
  EXPECT_FALSE(toggle->m_off->ActiveSelf());

  toggle->OnMusicTooglePressed();
  EXPECT_FALSE(audio->MusicEnabled());
  // Effects were already off and stay off: the press gives both switches the opposite of the music
  // switch and does not flip each one.
  EXPECT_FALSE(audio->SFXEnabled());
  EXPECT_EQ(ActiveSnapshot(), "None");
  EXPECT_FALSE(toggle->m_on->ActiveSelf());
  EXPECT_TRUE(toggle->m_off->ActiveSelf());

  run.Restart();
  // The old audio and toggle handles belong to the ended run, so both are replaced before use.
  audio = PlumekAudio::StartAudio(MakeAudioInterface().Get());
  toggle = MakeToggle();
  run.World().Step(1);
  EXPECT_TRUE(toggle->m_off->ActiveSelf()) << "the stored music switch is shown after a restart";
  toggle->OnMusicTooglePressed();
  EXPECT_TRUE(audio->MusicEnabled());
  EXPECT_TRUE(audio->SFXEnabled());
  EXPECT_EQ(ActiveSnapshot(), "All");
  EXPECT_TRUE(toggle->m_on->ActiveSelf());
}

TEST_F(SoundToggleWidgetTest, WithoutAudioTheRefreshFailsAndShowsNothing) {
  auto toggle = MakeToggle();  // no audio part in the facade
  EXPECT_THROW(toggle->UpdateVisuals(), Engine::MissingReferenceError);
  // New objects start active, so both still being active means the refresh threw before changing
  // either.
  EXPECT_TRUE(toggle->m_on->ActiveSelf());
  EXPECT_TRUE(toggle->m_off->ActiveSelf()) << "the pictures were left as they were";
}

TEST_F(SoundToggleWidgetTest, MissingPictureFailsThePressAtThatPoint) {
  auto audio = PlumekAudio::StartAudio(MakeAudioInterface().Get());
  auto toggle = MakeToggle();
  // Destroying the object leaves the toggle with an empty reference, which throws when the press
  // reaches the pictures.
  Engine::DestroyImmediate(toggle->m_off.Get());
  EXPECT_THROW(toggle->OnMusicTooglePressed(), Engine::MissingReferenceError);
  EXPECT_FALSE(audio->MusicEnabled()) << "the switches changed before the pictures were touched";
}

}  // namespace
