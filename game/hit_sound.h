#pragma once
/// The sound of a cube knocked loose: the sound list's CubeHit as a one-shot in the mixer's
/// effects group (so the effects switch and the pause apply), from a source of its own. Hits that follow each other quickly (each within STREAK_WINDOW of the one before)
/// climb a semitone each, up to an octave, so a good sweep rings higher and higher; a pause in the
/// hits starts again at the clip's own pitch. Hits closer than MIN_GAP share one sound, so a
/// bullet that knocks a handful of cubes in one frame is one hit to the ear.
///
///   HitSound::Play();   // in the cube's hit

#include <cstdint>

class HitSound {
public:
  static constexpr double STREAK_WINDOW = 0.35;  ///< Game seconds between hits of one streak.
  static constexpr double MIN_GAP = 0.05;        ///< Game seconds between two hit sounds.
  static constexpr int TOP_STEP = 12;            ///< Semitones the streak climbs at most.

  /// Plays the hit (or counts it into the sound already playing); nothing without audio.
  static void Play();
  /// The pitch factor of the n-th hit sound of a streak (0: the first, 1.0).
  static float PitchFor(int step);
  /// The step the next hit sound would take (for tests).
  static int Step();
};
