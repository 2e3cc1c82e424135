/*
 * Drives AudioManager against a headless mixer and checks what reaches the voices. A call on the
 * manager goes to a numbered channel, from there to the channel's audio source, and the tests read
 * that source's voice back through WorldMixer(). Stepping the world moves fades, loops and
 * callbacks on, so a test that waits for one steps a little past its nominal time. The music and
 * effects switches go to the save data and also choose the mixer snapshot. A channel number
 * without a channel turns a Play into a one-off sound at the origin.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include "audio/audio_access.h"
#include "audio/register.h"
#include "core/bootstrap/core_service_factories.h"
#include "audio_test_rig.h"
#include "../platform/scene/header_examples.h"
#include "core/bootstrap/routine_runner.h"
#include "platform/assets/assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"

using namespace AudioTest;
using PlumekAudio::AudioManager;

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
  TempDir dir;
  AppRun run{dir.Path() / "prefs.sqlite3"};

  // The interface belongs to its object in the world, so the raw pointer stays usable after the
  // temporary Ref is gone.
  std::shared_ptr<AudioManager> Start() { return PlumekAudio::StartAudio(MakeAudioInterface().Get()); }
  std::string ActiveSnapshot() { return WorldMixer().SnapshotName(WorldMixer().ActiveSnapshot()); }
  // Returns a copy of the voice's state at this moment; call it again after each step or command
  // to see a change.
  Engine::AudioSourceState ChannelState(AudioManager& audio, int channel) {
    return WorldMixer().State(audio.GetAudioSourceForChannel(channel).Voice());
  }
};

TEST_F(AudioManagerTest, HeaderExamplesPlayMusicSwitchEffectsOffAndFadeAChannel) {
  // The call passes this file's own path, so moving or renaming the file means changing it here
  // too.
  EXPECT_EQ(HeaderExamples::BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/audio/audio_manager_test.cpp", ""),
            std::vector<std::string>{});
  auto& audioInterface = *MakeAudioInterface();
  // BEGIN audio/audio_manager.h
  auto audio = PlumekAudio::StartAudio(&audioInterface);     // the start-up does this
  audio->Play(audio->AudioSoundList()->MusicMain, AudioManager::CHANNEL_MUSIC, 0, true, true);
  audio->SetSFXEnabled(false);          // music snapshot at once; "SFX_ENABLED" stored as 0
  // END audio/audio_manager.h
  EXPECT_EQ(ActiveSnapshot(), "MusicOnly");
  EXPECT_TRUE(ChannelState(*audio, AudioManager::CHANNEL_MUSIC).playing);

  const PlumekAudio::AudioSoundList& sounds = *audio->AudioSoundList();
  PlumekAudio::AudioChannel* channel = &audio->GetChannel(AudioManager::CHANNEL_SFX);
  // BEGIN audio/audio_channel.h
  channel->Play(sounds.MusicMain, 0, true, true);  // looping music
  channel->Pause(0.5f);                            // fades to silence in 0.5 s, then pauses
  // END audio/audio_channel.h
  run.World().StepSeconds(0.6);
  // Stepping 0.6 s covers the whole 0.5 s fade and the pause that follows at its end.
  EXPECT_TRUE(ChannelState(*audio, AudioManager::CHANNEL_SFX).paused);
  // BEGIN audio/audio_channel.h (resume)
  channel->Unpause(0.5f);                          // resumes, back to the base volume
  // END audio/audio_channel.h (resume)
  run.World().StepSeconds(0.6);
  EXPECT_FALSE(ChannelState(*audio, AudioManager::CHANNEL_SFX).paused);
  // Effects were switched off above, yet the voice counts as playing: a snapshot changes the
  // group's gain, not the state of its voices.
  EXPECT_TRUE(ChannelState(*audio, AudioManager::CHANNEL_SFX).playing);
}

TEST_F(AudioManagerTest, FirstStartHasBothSwitchesOnAndOneChannelPerGroupInMixerOrder) {
  auto audio = Start();
  EXPECT_TRUE(audio->MusicEnabled());
  EXPECT_TRUE(audio->SFXEnabled());
  EXPECT_EQ(ActiveSnapshot(), "All");
  ASSERT_EQ(audio->ChannelCount(), 4);
  // A channel object is named after its mixer group, with the group's index in brackets, so the
  // order of the groups fixes the channel numbers.
  const char* names[] = {"Master Channel (0)", "Music Channel (1)", "SFX Channel (2)", "Upgrade Channel (3)"};
  const char* groups[] = {"Master", "Music", "SFX", "Upgrade"};
  for (int i = 0; i < 4; ++i) {
    PlumekAudio::AudioChannel& channel = audio->GetChannel(i);
    EXPECT_EQ(channel.GetGameObject().Name(), names[i]);
    // Surviving a scene load keeps the channels, and the sounds on them, alive across scene
    // changes.
    EXPECT_TRUE(channel.GetGameObject().SurvivesSceneLoad());
    EXPECT_EQ(channel.GetGameObject().GetComponent<Engine::AudioSource>(), &channel.GetAudioSource());
    EXPECT_EQ(WorldMixer().GroupName(channel.GetAudioMixerGroup()), groups[i]);
    EXPECT_EQ(ChannelState(*audio, i).group, channel.GetAudioMixerGroup());
  }
  // Valid numbers are 0 to 3. GetChannel throws for others, while Play and Stop accept them.
  EXPECT_THROW(audio->GetChannel(4), Engine::IndexError);
}

TEST_F(AudioManagerTest, ASecondSetUpReplacesTheChannelObjects) {
  auto audioInterface = MakeAudioInterface();
  auto audio = PlumekAudio::StartAudio(audioInterface.Get());
  // A Ref turns false once its object is destroyed, which makes it a probe for the old channel.
  Engine::Ref<PlumekAudio::AudioChannel> old = &audio->GetChannel(1);
  // Runs the set-up again on the same manager: the four old channel objects have to go before four
  // new ones count, otherwise the world would hold eight.
  audio->Initialise(audioInterface.Get());
  audio->PopulateChannels();
  EXPECT_FALSE(old) << "the old channel object is gone";
  int channelObjects = 0;
  // Returning false keeps the walk going, so the count covers every active object; the comparison
  // adds 1 for an object with a channel and 0 otherwise.
  run.World().VisitActiveObjects([&](Engine::GameObject& o) {
    channelObjects += o.GetComponent<PlumekAudio::AudioChannel>() != nullptr;
    return false;
  });
  EXPECT_EQ(channelObjects, 4);
  EXPECT_EQ(audio->ChannelCount(), 4);
}

struct SwitchCase {
  bool music;
  bool sfx;
  const char* snapshot;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << "music " << c.music << ", effects " << c.sfx; }

// Adds a parameter to the existing fixture, so Start() and ActiveSnapshot() work in TEST_P as
// well.
class AudioSwitchTest : public AudioManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AudioSwitchTest, SwitchesChooseTheSnapshotAndSurviveARestart) {
  const SwitchCase c = GetParam();
  {
    // The inner scope drops this handle before Restart() tears down the world it was built on.
    auto audio = Start();
    audio->SetMusicEnabled(c.music);
    audio->SetSFXEnabled(c.sfx);
    EXPECT_EQ(ActiveSnapshot(), c.snapshot);
    // The fallback is the opposite of the expected value, so a missing key fails the check: with
    // music false the fallback is true, and only a stored false passes.
    EXPECT_EQ(run.SaveData().GetBoolInternal("MUSIC_ENABLED", "", !c.music), c.music);
    EXPECT_EQ(run.SaveData().GetBoolInternal("SFX_ENABLED", "", !c.sfx), c.sfx);
    EXPECT_EQ(run.SaveData().GetBucketForKey("SFX_ENABLED")->GetBucketKey(), "Audio");
  }
  run.Restart();
  EXPECT_TRUE(run.Store().HasKey("Audio")) << "the bucket record reached the store";
  // This manager and its interface are new, so the switch values below can only come from the
  // reopened store.
  auto audio = Start();
  EXPECT_EQ(audio->MusicEnabled(), c.music);
  EXPECT_EQ(audio->SFXEnabled(), c.sfx);
  EXPECT_EQ(ActiveSnapshot(), c.snapshot);
}

INSTANTIATE_TEST_SUITE_P(AllFour, AudioSwitchTest,
                         ::testing::Values(SwitchCase{true, true, "All"}, SwitchCase{true, false, "MusicOnly"},
                                           SwitchCase{false, true, "SFXOnly"}, SwitchCase{false, false, "None"}));

TEST_F(AudioManagerTest, SwitchesStoredAsOneAndZeroAndAdsMuteUntilTheNextUpdate) {
  auto audio = Start();
  audio->SetSFXEnabled(false);
  // The fallback -1 differs from both stored values, so a key that was not written cannot pass for
  // 0 or 1.
  EXPECT_EQ(run.SaveData().GetIntInternal("SFX_ENABLED", "", -1), 0);
  // Only the effects switch was set by the test, yet the music key holds 1 and not the fallback,
  // so it is stored as well.
  EXPECT_EQ(run.SaveData().GetIntInternal("MUSIC_ENABLED", "", -1), 1);
  // The start of an ad applies the silent snapshot without touching the switches. HandleAdShown
  // then derives the snapshot from them again: music on and effects off give MusicOnly.
  audio->HandleAdStartedShow();
  EXPECT_EQ(ActiveSnapshot(), "None");
  audio->HandleAdShown("rewarded");
  EXPECT_EQ(ActiveSnapshot(), "MusicOnly");
  // The snapshot silences the effects group: a sound there has no gain.
  audio->Play(audio->AudioSoundList()->Shot, AudioManager::CHANNEL_SFX);
  EXPECT_FLOAT_EQ(ChannelState(*audio, 2).gain, 0.0f);
}

TEST_F(AudioManagerTest, PlayRoutesByChannelNumber) {
  auto audio = Start();
  const PlumekAudio::AudioClipReference& shot = audio->AudioSoundList()->Shot;  // volume 0.5
  audio->GetChannel(2).SetVolume(0.8f);
  audio->Play(shot, 2);
  Engine::AudioSourceState onChannel = ChannelState(*audio, 2);
  EXPECT_TRUE(onChannel.playing);
  EXPECT_EQ(onChannel.clip, shot.audioClip);
  // The channel's 0.8 times the clip's 0.5 gives 0.4.
  EXPECT_FLOAT_EQ(onChannel.volume, 0.4f) << "base volume times the clip's volume";

  // Outside the channels: once at the origin, full volume, outside every group.
  const size_t before = WorldMixer().SourceCount();
  // 4 is the first number past the four channels, 7 is further out and -1 lies below the range;
  // all three take the same path.
  for (int channel : {7, -1, 4}) audio->Play(shot, channel);
  audio->PlayOneShot(shot);  // CHANNEL_ONESHOT
  // Three Plays from the loop and one PlayOneShot make four. The world is not stepped in this
  // test, so the 0.1 s players are still there when the count is checked again below.
  EXPECT_EQ(WorldMixer().SourceCount(), before + 4);
  audio->Stop(7);  // nothing
  audio->Stop(-1);
  EXPECT_TRUE(ChannelState(*audio, 2).playing);
  audio->Stop(2);
  EXPECT_FALSE(ChannelState(*audio, 2).playing);

  // A clip that is none plays nothing anywhere.
  audio->Play(PlumekAudio::AudioClipReference{}, 9);
  audio->Play(PlumekAudio::AudioClipReference{}, 2);
  EXPECT_EQ(WorldMixer().SourceCount(), before + 4);
  EXPECT_FALSE(ChannelState(*audio, 2).playing);
}

TEST_F(AudioManagerTest, ClipAtPointIgnoresPositionAndClipVolume) {
  auto audio = Start();
  const size_t before = WorldMixer().SourceCount();
  audio->PlayClipAtPoint({Clip("far", 0.2), 0.3f}, {5.0f, 6.0f, 7.0f});
  ASSERT_EQ(WorldMixer().SourceCount(), before + 1);
  bool found = false;
  // PlayClipAtPoint gives the test no handle to the new voice, so it tries voice ids until one is
  // valid and marked as a clip at a point. The bounds only limit the search; an id without a voice
  // reports itself as not valid.
  for (uint32_t index = 0; index < 64 && !found; ++index)
    for (uint32_t generation = 1; generation < 4 && !found; ++generation) {
      Engine::AudioSourceState s = WorldMixer().State({index, generation});
      if (!s.valid || !s.clipAtPoint) continue;
      found = true;
      EXPECT_FLOAT_EQ(s.volume, 1.0f);
      // Without a group no snapshot reaches the sound, so the music and effects switches do not
      // silence it.
      EXPECT_FALSE(s.group);
      EXPECT_EQ(s.position, glm::vec3(0.0f));
    }
  EXPECT_TRUE(found);
  // The clip lasts 0.2 s, so 0.3 s is enough for it to end and its player to be freed.
  run.World().StepSeconds(0.3);
  EXPECT_EQ(WorldMixer().SourceCount(), before) << "the one-off player is freed when its clip ends";
}

TEST_F(AudioManagerTest, PlayWithoutForceKeepsTheBusyChannelAndForceRestarts) {
  auto audio = Start();
  const PlumekAudio::AudioSoundList& sounds = *audio->AudioSoundList();
  int calls = 0;
  audio->Play(sounds.MusicMain, 1, 0, true, true);
  // The channel is busy and force, the fourth argument, is false, so the whole call is dropped:
  // clip, loop flag and callback.
  audio->Play(sounds.Shot, 1, 0, false, false, [&] { ++calls; });
  EXPECT_EQ(ChannelState(*audio, 1).clip, sounds.MusicMain.audioClip);
  // 0.6 s is longer than both Shot (0.1 s) and MusicMain (0.5 s), so a callback kept for either
  // clip would have fired by now.
  run.World().StepSeconds(0.6);
  EXPECT_EQ(calls, 0) << "an ignored Play keeps no callback";
  audio->Play(sounds.Shot, 1, 0, true);
  EXPECT_EQ(ChannelState(*audio, 1).clip, sounds.Shot.audioClip);
  // The forced Play leaves out the loop argument, and its default of false replaces the loop flag
  // of the music.
  EXPECT_FALSE(ChannelState(*audio, 1).loop);
}

TEST_F(AudioManagerTest, LoopingClipCallsItsCallbackOnceAfterOneLength) {
  auto audio = Start();
  int calls = 0;
  audio->Play(audio->AudioSoundList()->MusicMain, 1, 0, true, true, [&] { ++calls; });  // 0.5 s
  // 0.45 s is just short of the 0.5 s clip. The next step reaches 0.55 s, past one length, and the
  // last one 2.55 s, about five rounds with still a single call.
  run.World().StepSeconds(0.45);
  EXPECT_EQ(calls, 0);
  run.World().StepSeconds(0.1);
  EXPECT_EQ(calls, 1);
  run.World().StepSeconds(2.0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ChannelState(*audio, 1).playing);
}

TEST_F(AudioManagerTest, DelayIsCountedInSamplesOf44100Hz) {
  auto audio = Start();
  audio->Play(audio->AudioSoundList()->Shot, 2, 22050);
  Engine::AudioSourceState s = ChannelState(*audio, 2);
  EXPECT_TRUE(s.scheduled);
  // 22050 samples / 44100 per second = 0.5 s. No step has run yet, so the whole delay is left.
  EXPECT_NEAR(s.delayLeft, 0.5, 1e-6);
}

TEST_F(AudioManagerTest, PauseAndUnpauseFadeOverTheirTime) {
  auto audio = Start();
  PlumekAudio::AudioChannel& music = audio->GetChannel(1);
  music.SetVolume(0.8f);
  audio->Play(audio->AudioSoundList()->MusicMain, 1, 0, true, true);
  audio->PauseChannel(1, 0.5f);
  // The channel reports itself paused as soon as the fade starts, while the voice pauses only when
  // the fade has ended.
  EXPECT_TRUE(music.GetChannelPaused());
  run.World().StepSeconds(0.25);
  // Halfway through the fade, 0.8 * (1 - 0.25 / 0.5) = 0.4; the tolerance allows for the fade
  // moving in whole frames.
  EXPECT_NEAR(ChannelState(*audio, 1).volume, 0.4f, 0.03f);
  EXPECT_FALSE(ChannelState(*audio, 1).paused);
  run.World().StepSeconds(0.3);
  EXPECT_FLOAT_EQ(ChannelState(*audio, 1).volume, 0.0f);
  EXPECT_TRUE(ChannelState(*audio, 1).paused);

  audio->UnpauseChannel(1, 0.5f);
  EXPECT_FALSE(music.GetChannelPaused());
  EXPECT_FALSE(ChannelState(*audio, 1).paused) << "resumed at the start of the fade";
  run.World().StepSeconds(0.55);
  // The channel keeps its base volume apart from the faded one, so a fade down to 0 does not lose
  // the 0.8 to return to.
  EXPECT_FLOAT_EQ(ChannelState(*audio, 1).volume, 0.8f);

  // A new fade replaces the running one; a time of 0 acts at once.
  audio->PauseChannel(1, 1.0f);
  run.World().Step(3);
  audio->UnpauseChannel(1, 0.0f);
  audio->PauseChannel(1, 0.0f);
  EXPECT_TRUE(ChannelState(*audio, 1).paused);
  const float held = ChannelState(*audio, 1).volume;
  // 1.2 s outlasts the replaced 1 s fade, so a fade still running would have changed the volume by
  // now.
  run.World().StepSeconds(1.2);
  EXPECT_FLOAT_EQ(ChannelState(*audio, 1).volume, held) << "the stopped fade moves nothing";

  // Paused at once while still audible: a fading unpause resumes the source first.
  ASSERT_GT(held, 0.0f);
  audio->UnpauseChannel(1, 0.5f);
  EXPECT_FALSE(ChannelState(*audio, 1).paused);
  run.World().StepSeconds(0.55);
  EXPECT_FALSE(ChannelState(*audio, 1).paused);
  EXPECT_FLOAT_EQ(ChannelState(*audio, 1).volume, 0.8f);
}

TEST_F(AudioManagerTest, MusicAndEffectsHoldWhileTheGameIsPausedAndGoOnWhenItResumes) {
  auto audio = Start();
  const PlumekAudio::AudioSoundList& sounds = *audio->AudioSoundList();
  audio->Play(sounds.MusicMain, AudioManager::CHANNEL_MUSIC, 0, true, true);
  // Two channels in different states: music keeps running and effects are paused through the
  // channel. Resuming the game must restart only the first.
  audio->Play(sounds.MusicMain, AudioManager::CHANNEL_SFX, 0, true, true);
  audio->PauseChannel(AudioManager::CHANNEL_SFX);  // paused by the game itself
  run.World().StepSeconds(0.05);
  const double before = ChannelState(*audio, AudioManager::CHANNEL_MUSIC).time;  // the test clip is short and loops

  run.World().Pause(true);  // the window minimised
  EXPECT_TRUE(ChannelState(*audio, AudioManager::CHANNEL_MUSIC).paused) << "music is paused while the game is";
  EXPECT_FALSE(ChannelState(*audio, AudioManager::CHANNEL_MUSIC).playing);
  WorldMixer().Update(2.0);  // time passing for the device while the game waits
  EXPECT_DOUBLE_EQ(ChannelState(*audio, AudioManager::CHANNEL_MUSIC).time, before) << "held where it was";

  run.World().Pause(false);
  EXPECT_TRUE(ChannelState(*audio, AudioManager::CHANNEL_MUSIC).playing);
  EXPECT_TRUE(ChannelState(*audio, AudioManager::CHANNEL_SFX).paused) << "a channel the game paused stays paused";
  run.World().StepSeconds(0.02);
  // 0.02 s is much shorter than the 0.5 s loop, so the position cannot have come round to the same
  // value.
  EXPECT_NE(ChannelState(*audio, AudioManager::CHANNEL_MUSIC).time, before) << "and goes on";
}

TEST_F(AudioManagerTest, ChannelVolumeInTimeLandsExactlyOnTheTarget) {
  auto audio = Start();
  // A time of 0 sets the volume inside the call; no step is needed before reading it.
  audio->SetChannelVolumeInTime(2, 0.3f, 0.0f);
  EXPECT_FLOAT_EQ(ChannelState(*audio, 2).volume, 0.3f);

  audio->SetChannelVolumeInTime(2, 0.9f, 0.1f);  // through the routine runner
  // The timed change runs as a routine, so without a runner the loop below would have nothing to
  // observe.
  ASSERT_NE(PlumekCore::RoutineRunner::Instance(), nullptr);
  float last = ChannelState(*audio, 2).volume;
  for (int frame = 0; frame < 10; ++frame) {
    run.World().Step(1);
    const float now = ChannelState(*audio, 2).volume;
    EXPECT_GE(now, last);
    last = now;
  }
  // Compared exactly, not within a tolerance: the last step has to assign the target itself,
  // because added-up steps could miss 0.9 by a rounding error.
  EXPECT_EQ(last, 0.9f);
}

TEST_F(AudioManagerTest, WithoutDelegateEverySoundPlaysAtTheOrigin) {
  // Without an interface there are no mixer groups to build channels from, and both switches start
  // on.
  auto audio = PlumekAudio::StartAudio(nullptr);
  EXPECT_EQ(audio->ChannelCount(), 0);
  EXPECT_TRUE(audio->MusicEnabled());
  EXPECT_TRUE(audio->SFXEnabled());
  EXPECT_EQ(audio->AudioSoundList(), nullptr);
  const size_t before = WorldMixer().SourceCount();
  // Channels 1 and 2 do not exist here, so both sounds fall back to one-off players at the origin.
  audio->Play({Clip("a", 0.1), 1.0f}, 1);
  audio->PlayOneShot({Clip("b", 0.1), 1.0f}, 2);
  EXPECT_EQ(WorldMixer().SourceCount(), before + 2);
  audio->Stop(0);
  audio->SetMusicEnabled(false);  // stored, no snapshot to apply
  EXPECT_FALSE(run.SaveData().GetBoolInternal("MUSIC_ENABLED", "", true));
}

TEST_F(AudioManagerTest, FacadeForwardsWithItsDefaultChannels) {
  auto audio = Start();
  // StartAudio puts the audio part into the facade, so Start() has to run before this pointer is
  // taken.
  PlumekCore::Umbrella::AudioAccess& facade = *PlumekCore::Umbrella::Instance().Audio();
  const PlumekAudio::AudioSoundList& sounds = *facade.AudioSoundList();
  facade.PlayMusic(sounds.MusicMain);
  facade.PlaySFX(sounds.Shot);
  facade.PlayOneShotSFX(sounds.AutoButton);
  EXPECT_EQ(ChannelState(*audio, 1).clip, sounds.MusicMain.audioClip);
  // Channel 2 still holds Shot although a one-shot followed: one-shots are counted separately and
  // do not replace the channel's clip.
  EXPECT_EQ(ChannelState(*audio, 2).clip, sounds.Shot.audioClip);
  EXPECT_EQ(ChannelState(*audio, 2).oneShots, 1);
  facade.Stop(1);
  EXPECT_FALSE(ChannelState(*audio, 1).playing);
  facade.SetMusicEnabled(false);
  EXPECT_FALSE(audio->MusicEnabled());
  EXPECT_EQ(ActiveSnapshot(), "SFXOnly");
}

TEST_F(AudioManagerTest, TheInterfaceBuildsTheWorldMixerFromTheGameMixerFile) {
  Engine::Assets::SetRoot(CONVEYOR_SOURCE_DIR "/assets");
  // Built by hand, not with MakeAudioInterface(), which would already set up the mixer in code;
  // here the groups and snapshots have to come from the file.
  auto audioInterface = Engine::GameObject::Create("Audio")->AddComponent<PlumekAudio::Interface::AudioInterface>();
  audioInterface->m_audioMixer = "Audio/Mixer.json";
  audioInterface->m_allSnapshot = "All";
  audioInterface->m_sfxSnapshot = "SFXOnly";
  auto audio = PlumekAudio::StartAudio(audioInterface.Get());
  ASSERT_EQ(audio->ChannelCount(), 4);
  EXPECT_EQ(audio->GetChannel(3).GetGameObject().Name(), "Upgrade Channel (3)");
  EXPECT_EQ(ActiveSnapshot(), "All");
  // Music off with effects on selects the effects snapshot. Only the two snapshot names this test
  // passes through are set.
  audio->SetMusicEnabled(false);
  EXPECT_EQ(ActiveSnapshot(), "SFXOnly");
}

TEST_F(AudioManagerTest, AnUnreadableMixerFileIsLoggedOnceAndGivesNoChannels) {
  auto audioInterface = Engine::GameObject::Create("Audio")->AddComponent<PlumekAudio::Interface::AudioInterface>();
  audioInterface->m_audioMixer = "Audio/NoSuchMixer.json";
  auto audio = PlumekAudio::StartAudio(audioInterface.Get());
  audio->SetSFXEnabled(false);
  EXPECT_EQ(audio->ChannelCount(), 0);
  // Still one error after both StartAudio and SetSFXEnabled: the later call does not report the
  // failed mixer again.
  EXPECT_EQ(Engine::Log::ErrorCount(), 1);
  EXPECT_NE(Engine::Log::LastError().find("NoSuchMixer.json"), std::string::npos) << Engine::Log::LastError();
  const size_t before = WorldMixer().SourceCount();
  audio->Play({Clip("a", 0.1), 1.0f}, 1);
  EXPECT_EQ(WorldMixer().SourceCount(), before + 1) << "played once at the origin";
}

TEST_F(AudioManagerTest, StartUpSlotsStartAudioOnTheInterfaceObjectAndPlayThePopUpClose) {
  // Fills the start-up slots; initAudio and playPopUpCloseSound are called only after this.
  PlumekAudio::InstallAudioServices();
  PlumekCore::CoreServiceFactories& slots = PlumekCore::CoreServiceFactories::Get();
  auto audioInterface = MakeAudioInterface();
  std::const_pointer_cast<PlumekAudio::AudioSoundList>(audioInterface->m_audioSoundList)->ButtonNegative = {
      Clip("Close", 0.1), 1.0f};
  std::shared_ptr<void> started = slots.initAudio(&audioInterface->GetGameObject());
  // The slot returns shared_ptr<void>, so the caller has to know that the object behind it is an
  // AudioManager.
  auto* audio = static_cast<AudioManager*>(started.get());
  ASSERT_NE(audio, nullptr);
  // The slot's result and the facade must share one manager, or sounds played through the facade
  // would miss these channels.
  EXPECT_EQ(&static_cast<PlumekAudio::AudioAccess*>(PlumekCore::Umbrella::Instance().Audio())->Manager(), audio);
  EXPECT_EQ(audio->ChannelCount(), 4);
  slots.playPopUpCloseSound();
  EXPECT_EQ(ChannelState(*audio, 2).clip->Name(), "Close");

  // A null start-up object leads to a manager without a delegate, hence no channels.
  std::shared_ptr<void> bare = slots.initAudio(nullptr);  // a start-up object without audio interface
  EXPECT_EQ(static_cast<AudioManager*>(bare.get())->ChannelCount(), 0);
}

TEST_F(AudioManagerTest, DestroyedInterfaceCountsAsNoDelegate) {
  auto audioInterface = MakeAudioInterface();
  auto audio = PlumekAudio::StartAudio(audioInterface.Get());
  // The manager does not keep the interface alive. Once its object is destroyed, the sound list
  // and the snapshot names are gone with it.
  Engine::DestroyImmediate(&audioInterface->GetGameObject());
  EXPECT_EQ(audio->AudioSoundList(), nullptr);
  audio->SetSFXEnabled(false);  // no snapshot to apply, no crash
  // With a live interface this switch would select MusicOnly; without one the mixer keeps its
  // start snapshot.
  EXPECT_EQ(ActiveSnapshot(), "All");
}

}  // namespace
