/*
 * Drives AudioMixer through its public calls and checks the state it reports: group chains,
 * snapshots, gains, play positions, delays, one-shots and handle lifetimes. Time moves only by the
 * steps given to Update, so expected positions are plain sums and not clock readings. The
 * parameterised fixture repeats its tests on four outputs, each time with a fresh mixer configured
 * from GameMixer. A last test closes one device, opens another on the same mixer and renders
 * samples to show that the sound carried over.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "tests/platform/audio/audio_test_clips.h"

namespace {

using namespace Engine;
using AudioTest::Tone;

// The game's layout: Master > {Music, SFX > Upgrade}, four switch snapshots and one that names
// only Music, so the others must return to their defaults.
MixerSettings GameMixer() {
  MixerSettings s;
  // Name, parent and default volume. Upgrade's default of 0.8 is what its chain shows whenever SFX
  // and Master are at 1.
  s.groups = {{"Master", "", 1.0f}, {"Music", "Master", 1.0f}, {"SFX", "Master", 1.0f},
              {"Upgrade", "SFX", 0.8f}};
  // No snapshot names Master or Upgrade, so both stay at their defaults under all of them.
  s.snapshots = {{"All", {{"Music", 1.0f}, {"SFX", 1.0f}}},
                 {"None", {{"Music", 0.0f}, {"SFX", 0.0f}}},
                 {"MusicOnly", {{"Music", 1.0f}, {"SFX", 0.0f}}},
                 {"SFXOnly", {{"Music", 0.0f}, {"SFX", 1.0f}}},
                 {"Duck", {{"Music", 0.25f}}}};
  return s;
}

// Every behaviour must hold on each output: the tracked state does not depend on the device.
class AudioMixerTest : public ::testing::TestWithParam<AudioOutput> {
protected:
  void SetUp() override {
    mixer.Open(GetParam());
    // A fatal failure here skips the test body, which would otherwise run with group ids that were
    // never found.
    ASSERT_TRUE(mixer.Configure(GameMixer()));
    master = mixer.FindGroup("Master");
    music = mixer.FindGroup("Music");
    sfx = mixer.FindGroup("SFX");
    upgrade = mixer.FindGroup("Upgrade");
  }
  // Creates the source without starting it; tests call Play or PlayOneShot themselves.
  AudioSourceId Source(MixerGroupId group, AudioClipPtr clip, float volume = 1.0f, bool loop = false) {
    AudioSourceSettings s;
    s.group = group;
    s.clip = std::move(clip);
    s.volume = volume;
    s.loop = loop;
    return mixer.CreateSource(s);
  }
  // Built anew for each test, which matters because Configure succeeds only once per mixer.
  AudioMixer mixer;
  MixerGroupId master, music, sfx, upgrade;
};

TEST_P(AudioMixerTest, LooksUpGroupsAndSnapshotsByName) {
  EXPECT_EQ(mixer.GroupCount(), 4u);
  EXPECT_EQ(mixer.FindMatchingGroups(""), (std::vector<MixerGroupId>{master, music, sfx, upgrade}));
  // Upgrade does not have "SFX" in its own name, but it sits below that group and is expected too.
  EXPECT_EQ(mixer.FindMatchingGroups("SFX"), (std::vector<MixerGroupId>{sfx, upgrade}));
  EXPECT_EQ(mixer.GroupPath(upgrade), "Master/SFX/Upgrade");
  EXPECT_EQ(mixer.GroupParent(upgrade), sfx);
  EXPECT_FALSE(mixer.FindGroup("music"));  // names are exact
  EXPECT_EQ(mixer.SnapshotName(mixer.FindSnapshot("MusicOnly")), "MusicOnly");
  EXPECT_FALSE(mixer.FindSnapshot("Nope"));
  EXPECT_EQ(mixer.ActiveSnapshot(), mixer.FindSnapshot("All"));  // the first one starts
  EXPECT_FALSE(mixer.AddGroup("Music"));                          // duplicate
  EXPECT_FALSE(mixer.Configure(GameMixer()));                     // only once
}

TEST_P(AudioMixerTest, SnapshotsSetEveryGroupAndSourceGainsFollow) {
  const AudioSourceId musicSource = Source(music, Tone(1.0), 0.5f);
  const AudioSourceId sfxSource = Source(sfx, Tone(1.0));
  const AudioSourceId upgradeSource = Source(upgrade, Tone(1.0));
  struct Case {
    const char* snapshot;
    // A chain volume is the group's own volume times those of its parents: Upgrade has 1 * 1 * 0.8
    // under "All" and 1 * 0 * 0.8 under "None".
    float music, sfx, upgrade;  // chain volumes
  } cases[] = {
      {"None", 0.0f, 0.0f, 0.0f},   {"All", 1.0f, 1.0f, 0.8f}, {"MusicOnly", 1.0f, 0.0f, 0.0f},
      {"SFXOnly", 0.0f, 1.0f, 0.8f}, {"None", 0.0f, 0.0f, 0.0f},
      {"Duck", 0.25f, 1.0f, 0.8f},  // unlisted groups go back to their defaults
  };
  // Order matters: "Duck" comes right after "None", so SFX must climb from 0 back to its default
  // of 1 although "Duck" does not list it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snapshot);
    // Without a transition time the volumes change at once, so no Update is needed before the
    // checks.
    mixer.TransitionToSnapshot(mixer.FindSnapshot(c.snapshot));
    EXPECT_EQ(mixer.ActiveSnapshot(), mixer.FindSnapshot(c.snapshot));
    EXPECT_FLOAT_EQ(mixer.GroupChainVolume(music), c.music);
    EXPECT_FLOAT_EQ(mixer.GroupChainVolume(sfx), c.sfx);
    EXPECT_FLOAT_EQ(mixer.GroupChainVolume(upgrade), c.upgrade);
    // The source's own volume is 0.5, so "Duck" gives 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(mixer.Gain(musicSource), 0.5f * c.music);
    EXPECT_FLOAT_EQ(mixer.Gain(sfxSource), c.sfx);
    EXPECT_FLOAT_EQ(mixer.Gain(upgradeSource), c.upgrade);
  }
}

TEST_P(AudioMixerTest, GainIsVolumeTimesTheGroupChain) {
  const AudioSourceId s = Source(upgrade, Tone(1.0));
  struct Case {
    // The gain is the product of the four after clamping. Four halves give 0.0625; in the last row
    // the source's 3.0 counts as 1, leaving 0.25.
    float master, sfx, upgrade, source, gain;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},     {0.5f, 1.0f, 1.0f, 1.0f, 0.5f},
      {0.5f, 0.5f, 0.5f, 0.5f, 0.0625f},  {1.0f, 0.0f, 1.0f, 1.0f, 0.0f},
      {2.0f, -1.0f, 1.0f, 1.0f, 0.0f},    // group volumes are clamped to 0..1
      {1.0f, 1.0f, 0.25f, 3.0f, 0.25f},   // and so is the source's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.master << " " << c.sfx << " " << c.upgrade << " " << c.source);
    mixer.SetGroupVolume(master, c.master);
    mixer.SetGroupVolume(sfx, c.sfx);
    mixer.SetGroupVolume(upgrade, c.upgrade);
    mixer.SetVolume(s, c.source);
    EXPECT_FLOAT_EQ(mixer.Gain(s), c.gain);
  }
  // Master at half tells the next two routes apart: through Music the gain is 0.5, and with no
  // group even Master is bypassed.
  mixer.SetGroupVolume(master, 0.5f);
  mixer.SetGroupVolume(sfx, 1.0f);
  mixer.SetGroupVolume(upgrade, 1.0f);
  mixer.SetVolume(s, 1.0f);
  mixer.SetGroup(s, music);  // rerouting changes the chain at once
  EXPECT_FLOAT_EQ(mixer.Gain(s), 0.5f);
  mixer.SetGroup(s, {});     // straight to the output
  EXPECT_FLOAT_EQ(mixer.Gain(s), 1.0f);
}

TEST_P(AudioMixerTest, PlayPauseResumeStop) {
  const AudioSourceId s = Source(music, Tone(2.0));
  EXPECT_FALSE(mixer.IsPlaying(s));
  mixer.Play(s);
  EXPECT_TRUE(mixer.IsPlaying(s));
  mixer.Update(0.5);
  EXPECT_NEAR(mixer.Time(s), 0.5, 1e-9);
  // Half a second into a 44100 Hz clip.
  EXPECT_EQ(mixer.TimeSamples(s), 22050u);

  mixer.Pause(s);
  EXPECT_FALSE(mixer.IsPlaying(s));
  EXPECT_TRUE(mixer.IsPaused(s));
  mixer.Update(1.0);
  EXPECT_NEAR(mixer.Time(s), 0.5, 1e-9);  // held while paused

  mixer.UnPause(s);
  EXPECT_TRUE(mixer.IsPlaying(s));
  mixer.SetPitch(s, 2.0f);  // twice as fast through the clip
  mixer.Update(0.25);
  // 0.5 s before the pause plus 0.25 s at double speed.
  EXPECT_NEAR(mixer.Time(s), 1.0, 1e-9);

  // Unlike UnPause, Play on a source that is already running does not carry on from the current
  // position.
  mixer.Play(s);  // restarts from the beginning
  EXPECT_NEAR(mixer.Time(s), 0.0, 1e-9);
  mixer.Stop(s);
  EXPECT_FALSE(mixer.IsPlaying(s));
  // Stop resets the position to exactly zero, so no tolerance is needed.
  EXPECT_EQ(mixer.Time(s), 0.0);
  mixer.Pause(s);  // nothing to hold
  EXPECT_FALSE(mixer.IsPaused(s));

  const AudioSourceId silent = Source(music, nullptr);
  mixer.Play(silent);  // no clip: nothing plays
  EXPECT_FALSE(mixer.IsPlaying(silent));
}

TEST_P(AudioMixerTest, OneShotsMixOverThePlayingClip) {
  const AudioSourceId s = Source(sfx, Tone(2.0), 0.5f);
  const AudioClipPtr blip = Tone(0.3);
  mixer.Play(s);
  mixer.PlayOneShot(s, blip, 0.5f);
  mixer.PlayOneShot(s, blip, 1.0f);
  EXPECT_EQ(mixer.State(s).oneShots, 2);
  // Leaves 0.1 s of each 0.3 s one-shot, which the second step of 0.2 s uses up while the 2 s clip
  // is still running.
  mixer.Update(0.2);
  EXPECT_NEAR(mixer.Time(s), 0.2, 1e-9);  // the clip goes on under them
  mixer.Update(0.2);
  EXPECT_EQ(mixer.State(s).oneShots, 0);  // each ends after its own length
  EXPECT_TRUE(mixer.IsPlaying(s));

  // Silences the clip first, so that only the one-shot can make the source count as playing.
  mixer.Stop(s);
  mixer.PlayOneShot(s, blip);
  EXPECT_TRUE(mixer.IsPlaying(s));  // a one-shot alone counts as playing
  mixer.Pause(s);
  mixer.PlayOneShot(s, blip);       // held with the rest
  // Far longer than a blip; both would have ended had the pause not held them.
  mixer.Update(1.0);
  EXPECT_EQ(mixer.State(s).oneShots, 2);
  mixer.UnPause(s);
  // Each blip still has 0.2 s left, so if the count fell after SetClip, the new clip would be the
  // cause.
  mixer.Update(0.1);
  mixer.SetClip(s, Tone(1.0));      // a new clip leaves one-shots sounding
  EXPECT_EQ(mixer.State(s).oneShots, 2);
  mixer.Stop(s);                    // Stop ends them all
  EXPECT_EQ(mixer.State(s).oneShots, 0);
  EXPECT_FALSE(mixer.IsPlaying(s));
  mixer.PlayOneShot(s, nullptr);
  EXPECT_FALSE(mixer.IsPlaying(s));
}

TEST_P(AudioMixerTest, DelayInSamplesCountsAt44100Hz) {
  struct Case {
    uint64_t samples;
    int clipRate;
    // The steps are chosen to cross the end of the delay, and the remainder goes into the clip:
    // 0.05 + 0.08 - 0.1 = 0.03, and 0.5 + 0.75 - 1.0 = 0.25.
    double firstStep, secondStep, expectedTime;  // time into the clip after both steps
  } cases[] = {
      {0, 44100, 0.05, 0.05, 0.10},
      {4410, 44100, 0.05, 0.08, 0.03},  // 0.1 s delay
      {4410, 22050, 0.05, 0.08, 0.03},  // the clip's own rate does not change the delay
      {44100, 48000, 0.5, 0.75, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.samples << " samples, clip at " << c.clipRate);
    const AudioSourceId s = Source(music, Tone(1.0, c.clipRate));
    mixer.PlayDelayedSamples(s, c.samples);
    EXPECT_TRUE(mixer.IsPlaying(s));  // waiting counts as playing
    mixer.Update(c.firstStep);
    const double delay = static_cast<double>(c.samples) / 44100.0;
    // With zero samples the delay is 0, so the source is never seen as scheduled and the clip is
    // already moving in the first step.
    EXPECT_EQ(mixer.State(s).scheduled, c.firstStep < delay);
    if (c.firstStep < delay) {
      EXPECT_EQ(mixer.Time(s), 0.0);
    }
    mixer.Update(c.secondStep);
    EXPECT_FALSE(mixer.State(s).scheduled);
    EXPECT_NEAR(mixer.Time(s), c.expectedTime, 1e-9);
    // The sample position does follow the clip's rate, rounded down: 0.03 s at 22050 Hz is 661.5,
    // read as 661.
    EXPECT_EQ(mixer.TimeSamples(s), static_cast<uint64_t>(mixer.Time(s) * c.clipRate));
    mixer.DestroySource(s);
  }
  const AudioSourceId held = Source(music, Tone(1.0));
  mixer.PlayDelayed(held, 0.5);
  mixer.Update(0.25);
  mixer.Pause(held);
  mixer.Update(5.0);  // the wait is held too
  // Half of the 0.5 s wait passed before the pause. After resuming, 0.3 s covers the remaining
  // 0.25 s and puts 0.05 s into the clip.
  EXPECT_NEAR(mixer.State(held).delayLeft, 0.25, 1e-9);
  mixer.UnPause(held);
  mixer.Update(0.3);
  EXPECT_NEAR(mixer.Time(held), 0.05, 1e-9);
}

TEST_P(AudioMixerTest, LoopingClipsWrapOthersEnd) {
  const AudioSourceId once = Source(sfx, Tone(0.5));
  const AudioSourceId loop = Source(music, Tone(0.5), 1.0f, /*loop=*/true);
  mixer.Play(once);
  mixer.Play(loop);
  mixer.Update(0.3);
  EXPECT_TRUE(mixer.IsPlaying(once));
  // 0.6 s in total: the single clip has ended and reads as time 0, while the loop has wrapped to
  // 0.6 - 0.5 = 0.1.
  mixer.Update(0.3);
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_EQ(mixer.Time(once), 0.0);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  EXPECT_NEAR(mixer.Time(loop), 0.1, 1e-9);
  // Ten seconds make twenty full rounds of 0.5 s, so the position comes back to 0.1. The wider
  // tolerance allows for rounding summed over 100 steps.
  for (int i = 0; i < 100; ++i) mixer.Update(0.1);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  EXPECT_NEAR(mixer.Time(loop), 0.1, 1e-6);

  mixer.SetLoop(loop, false);  // finishes the round it is in
  // 0.1 + 0.35 = 0.45 s is still inside the round; the next 0.1 s passes the end at 0.5.
  mixer.Update(0.35);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  mixer.Update(0.1);
  EXPECT_FALSE(mixer.IsPlaying(loop));
}

TEST_P(AudioMixerTest, ClipAtPointPlaysOutsideGroupsAndIsFreedWhenDone) {
  // Mutes Music and SFX first, so a gain of 0.7 below proves that the clip is not routed through
  // them.
  mixer.TransitionToSnapshot(mixer.FindSnapshot("None"));
  const size_t before = mixer.SourceCount();
  const AudioSourceId p = mixer.PlayClipAtPoint(Tone(0.4), {3.0f, 0.0f, -2.0f}, 0.7f);
  ASSERT_TRUE(mixer.IsValid(p));
  const AudioSourceState s = mixer.State(p);
  EXPECT_TRUE(s.playing);
  EXPECT_TRUE(s.clipAtPoint);
  EXPECT_TRUE(s.spatial);
  EXPECT_EQ(s.position.x, 3.0f);
  EXPECT_FALSE(s.group);
  EXPECT_FLOAT_EQ(s.gain, 0.7f);  // no group, so the silent snapshot does not reach it
  EXPECT_EQ(mixer.SourceCount(), before + 1);

  mixer.Update(0.3);
  EXPECT_TRUE(mixer.IsValid(p));
  // 0.5 s in total is past the 0.4 s clip. Update itself frees the source, so the caller has
  // nothing to destroy and its handle goes stale.
  mixer.Update(0.2);
  EXPECT_FALSE(mixer.IsValid(p));
  EXPECT_EQ(mixer.SourceCount(), before);
  EXPECT_FALSE(mixer.PlayClipAtPoint(nullptr, {}));
}

TEST_P(AudioMixerTest, StaleHandlesReadAsNone) {
  const AudioSourceId s = Source(music, Tone(1.0));
  mixer.Play(s);
  mixer.DestroySource(s);
  EXPECT_FALSE(mixer.IsValid(s));
  EXPECT_FALSE(mixer.IsPlaying(s));
  EXPECT_FALSE(mixer.State(s).valid);
  mixer.Play(s);  // does nothing, and does not touch the slot's next owner
  const AudioSourceId reused = Source(sfx, Tone(1.0));
  // The freed slot is handed to the next source under a new generation number, and that difference
  // is what makes the old handle fail.
  EXPECT_EQ(reused.index, s.index);
  EXPECT_NE(reused.generation, s.generation);
  // If only the index were compared, these calls would start the new source and mute it.
  mixer.Play(s);
  mixer.SetVolume(s, 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(reused));
  EXPECT_FLOAT_EQ(mixer.Gain(reused), 1.0f);
  EXPECT_FALSE(mixer.IsValid(AudioSourceId{}));
}

TEST_P(AudioMixerTest, TimedSnapshotTransitionMovesLinearly) {
  const AudioSourceId s = Source(music, Tone(5.0));
  mixer.TransitionToSnapshot(mixer.FindSnapshot("Duck"), 1.0f);
  mixer.Update(0.5);
  // Halfway from 1.0 to 0.25: 1.0 - 0.5 * 0.75 = 0.625.
  EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.625f);
  EXPECT_FLOAT_EQ(mixer.Gain(s), 0.625f);
  // 1.1 s exceeds the 1 s transition; the volume must stop at its target and not run on to 0.175.
  mixer.Update(0.6);
  EXPECT_FLOAT_EQ(mixer.GroupVolume(music), 0.25f);
  mixer.TransitionToSnapshot(mixer.FindSnapshot("All"));  // time 0: at once
  EXPECT_FLOAT_EQ(mixer.Gain(s), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioMixerTest,
                         ::testing::Values(AudioOutput::NULL_DEVICE, AudioOutput::DEVICE,
                                           AudioOutput::LOOPBACK, AudioOutput::NONE),
                         [](const auto& info) {
                           // The returned text becomes part of the test name, so each output needs
                           // its own, made of letters and digits only.
                           switch (info.param) {
                             case AudioOutput::NULL_DEVICE: return "Null";
                             case AudioOutput::DEVICE: return "Default";
                             case AudioOutput::LOOPBACK: return "Loopback";
                             default: return "None";
                           }
                         });

TEST(AudioMixerOutput, OpensTheNullBackEndAndClosesToStateOnly) {
  AudioMixer mixer;
  EXPECT_EQ(mixer.Open(AudioOutput::NULL_DEVICE), AudioDeviceKind::NULL_OUTPUT);
  AudioSourceSettings settings;
  // No Configure call here: a source without a group works on a mixer that has no groups.
  settings.clip = Tone(1.0);
  settings.loop = true;
  const AudioSourceId s = mixer.CreateSource(settings);
  mixer.Play(s);
  mixer.Update(0.25);
  mixer.Close();
  EXPECT_EQ(mixer.DeviceKind(), AudioDeviceKind::NONE);
  mixer.Update(0.25);  // the state goes on without a device
  // Both steps count, 0.25 s with the device and 0.25 s after Close.
  EXPECT_NEAR(mixer.Time(s), 0.5, 1e-9);
  EXPECT_EQ(mixer.Open(AudioOutput::LOOPBACK), AudioDeviceKind::LOOPBACK);
  EXPECT_TRUE(mixer.IsPlaying(s));  // and moves to the new device
  // Two floats for each of the 441 frames; RenderSamples is given the number of frames, not of
  // floats.
  std::vector<float> out(2 * 441);
  EXPECT_TRUE(mixer.RenderSamples(out.data(), 441));
  // Largest absolute value over both channels; silence would leave it at 0.
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.1f);  // it resumed where it was, and sounds
}

}  // namespace
