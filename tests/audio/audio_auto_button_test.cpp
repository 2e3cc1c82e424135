/*
 * Taps a small on-screen UI and counts the one-shots AudioAutoButton starts on the effects
 * channel. Each case sets the button's tag and the effects switch, taps one point and reads the
 * count back from the mixer's voice state. The component is added before audio starts in both
 * tests, so it cannot rely on audio existing when it is created.
 */
#include "audio/audio_auto_button.h"

#include <gtest/gtest.h>

#include "audio_test_rig.h"

using namespace AudioTest;

namespace {

struct PressCase {
  const char* name;
  glm::vec2 point;
  bool tagged;
  bool effectsOn;
  // Expected count after the first tap. A positive value has to be 1, because the test then taps
  // again and expects exactly 2.
  int oneShots;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class AudioAutoButtonTest : public ::testing::TestWithParam<PressCase> {
protected:
  TempDir dir;
  // Declared after dir, so it is destroyed first and closes the store file while the folder object
  // still exists.
  AppRun run{dir.Path() / "prefs.sqlite3"};
};

TEST_P(AudioAutoButtonTest, OneAutoButtonOneShotPerPressOnAnUntaggedControlWhileEffectsAreOn) {
  const PressCase c = GetParam();
  PressableUi ui;
  if (c.tagged) ui.button->SetTag(PlumekAudio::AudioAutoButton::DONT_TRIGGER_AUTO_SOUND_TAG);
  Engine::GameObject::Create("AutoButton")->AddComponent<PlumekAudio::AudioAutoButton>();
  auto audio = PlumekAudio::StartAudio(MakeAudioInterface().Get());
  audio->SetSFXEnabled(c.effectsOn);
  run.World().Step(1);

  Tap(run.World(), c.point);
  Engine::AudioSourceState effects = WorldMixer().State(audio->GetAudioSourceForChannel(2).Voice());
  EXPECT_EQ(effects.oneShots, c.oneShots);
  EXPECT_EQ(WorldMixer().State(audio->GetAudioSourceForChannel(0).Voice()).oneShots, 0);
  // The voice's counter adds up over its life, so a second tap reads 2, not 1.
  if (c.oneShots > 0) {
    Tap(run.World(), c.point);
    EXPECT_EQ(WorldMixer().State(audio->GetAudioSourceForChannel(2).Voice()).oneShots, 2) << "one per press";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, AudioAutoButtonTest,
    ::testing::Values(PressCase{"Button", PressableUi::ButtonPoint(), false, true, 1},
                      PressCase{"TaggedButton", PressableUi::ButtonPoint(), true, true, 0},
                      PressCase{"EffectsOff", PressableUi::ButtonPoint(), false, false, 0},
                      PressCase{"EmptyScreen", PressableUi::EmptyPoint(), false, true, 0},
                      PressCase{"PlainText", PressableUi::TextPoint(), false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioAutoButtonWithoutSound, NoAutoButtonClipOrNoAudioGivesNothing) {
  TempDir dir;
  AppRun run{dir.Path() / "prefs.sqlite3"};
  PressableUi ui;
  Engine::GameObject::Create("AutoButton")->AddComponent<PlumekAudio::AudioAutoButton>();
  Tap(run.World(), PressableUi::ButtonPoint());  // no audio part yet: nothing, no error
  EXPECT_EQ(Engine::Log::ErrorCount(), 0);

  auto audioInterface = MakeAudioInterface();
  // The rig creates the list as a non-const object, so casting const away to empty one entry is
  // well defined.
  std::const_pointer_cast<PlumekAudio::AudioSoundList>(audioInterface->m_audioSoundList)->AutoButton = {};
  auto audio = PlumekAudio::StartAudio(audioInterface.Get());
  Tap(run.World(), PressableUi::ButtonPoint());
  EXPECT_EQ(WorldMixer().State(audio->GetAudioSourceForChannel(2).Voice()).oneShots, 0);
}

}  // namespace
