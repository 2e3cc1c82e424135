#include "game/hit_sound.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace {

class HitSoundTest : public ::testing::Test {
protected:
  HitSoundTest() : world(0.01f) {}
  Engine::TestWorld world;
};

TEST_F(HitSoundTest, HitsWithinTheGapShareOneSoundAndAStreakClimbsAnOctaveUntilAPause) {
  EXPECT_EQ(HitSound::Step(), 0);
  HitSound::Play();
  EXPECT_EQ(HitSound::Step(), 1);
  HitSound::Play();  // the same frame: one sound
  world.StepSeconds(0.03);
  HitSound::Play();  // still within MIN_GAP of the sound
  EXPECT_EQ(HitSound::Step(), 1);
  world.StepSeconds(0.04);
  HitSound::Play();  // 0.06 s after the sound (GameTime is the frame's start): a semitone up
  EXPECT_EQ(HitSound::Step(), 2);
  for (int i = 0; i < 20; ++i) {
    world.StepSeconds(0.06);
    HitSound::Play();
  }
  EXPECT_EQ(HitSound::Step(), HitSound::TOP_STEP) << "an octave at most";
  world.StepSeconds(0.3);
  EXPECT_EQ(HitSound::Step(), HitSound::TOP_STEP) << "still within the streak window";
  world.StepSeconds(0.1);
  EXPECT_EQ(HitSound::Step(), 0) << "a pause starts again at the clip's pitch";
  HitSound::Play();
  EXPECT_EQ(HitSound::Step(), 1);
}

TEST(HitSoundPitchTest, ASemitoneAStepAndNeverBeyondTheOctave) {
  const struct {
    int step;
    float pitch;
  } cases[] = {{-3, 1.0f}, {0, 1.0f}, {1, 1.0594631f}, {7, 1.4983071f}, {12, 2.0f}, {30, 2.0f}};
  for (const auto& c : cases) EXPECT_NEAR(HitSound::PitchFor(c.step), c.pitch, 1e-5f) << c.step;
}

}  // namespace
