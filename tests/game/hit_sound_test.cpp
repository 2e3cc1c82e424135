#include "game/hit_sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/test_world.h"

namespace {

// Without audio the streak is still counted: Step() is the semitone the next sound would take.
TEST(HitSoundTest, AQuickStreakClimbsASemitoneASoundUpToAnOctaveAndAPauseStartsAgain) {
  Engine::TestWorld world(0.1f);  // a hit every 0.1 s: within the streak, past the shared-sound gap
  world.Step(2);                  // the clock runs from the second frame
  EXPECT_EQ(HitSound::Step(), 0);
  for (int hit = 1; hit <= 15; ++hit) {
    HitSound::Play();
    EXPECT_EQ(HitSound::Step(), std::min(hit, HitSound::TOP_STEP)) << "hit " << hit;
    world.Step();
  }
  // Hits in one frame (a bullet knocking a handful of cubes) are one sound: one step.
  world.StepSeconds(1.0);
  EXPECT_EQ(HitSound::Step(), 0) << "a pause starts the streak again";
  for (int cube = 0; cube < 5; ++cube) HitSound::Play();
  EXPECT_EQ(HitSound::Step(), 1);
  world.Step();
  HitSound::Play();
  EXPECT_EQ(HitSound::Step(), 2);

  const float semitone = std::pow(2.0f, 1.0f / 12.0f);
  const std::pair<int, float> pitches[] = {{0, 1.0f}, {1, semitone}, {12, 2.0f}, {20, 2.0f}, {-3, 1.0f}};
  for (auto [step, pitch] : pitches) EXPECT_NEAR(HitSound::PitchFor(step), pitch, 1e-5f) << step;
}

// Hits closer than MIN_GAP in different frames share one sound too.
TEST(HitSoundGapTest, HitsCloserThanTheGapAcrossFramesShareOneSound) {
  Engine::TestWorld world(0.01f);
  HitSound::Play();
  EXPECT_EQ(HitSound::Step(), 1);
  world.StepSeconds(0.03);
  HitSound::Play();  // within MIN_GAP of the sound
  EXPECT_EQ(HitSound::Step(), 1);
  world.StepSeconds(0.04);
  HitSound::Play();  // 0.06 s after the sound (GameTime is the frame's start): a semitone up
  EXPECT_EQ(HitSound::Step(), 2);
}

}  // namespace
