#pragma once
/// Game time, the shiftable UTC clock and the engine's seedable random generator.

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace Engine {

/// Frame timing, read by components; the frame loop advances it.
class Time {
public:
  static float DeltaTime();           ///< Game seconds of the current frame (the fixed step inside physics hooks).
  static double GameTime();           ///< Game seconds since start, at the start of this frame.
  static double TimeSinceSceneLoad(); ///< Game seconds since the last single scene load.
  static double RealTime();           ///< Wall seconds since start.
  static float FixedStep();           ///< Physics step in seconds (default 1/50).
  static void SetFixedStep(float seconds);
  static int64_t FrameCount();        ///< Frames begun since start.
  static float TimeScale();
  static void SetTimeScale(float scale);

  /// The frame loop's side: starts a frame of `dt` game seconds.
  static void BeginFrame(float dt, double realNow);
  static void SetPhysicsDelta(bool insidePhysics);
  static void MarkSceneLoaded();
  static void Reset();
};

/// The UTC clock and the millisecond tick count; tests and scripts shift it.
class Clock {
public:
  static int64_t UtcNowMs();     ///< Milliseconds since 1970-01-01 UTC, shift included.
  /// The system's millisecond tick count (monotonic, counted from boot on Linux), shift included.
  /// In a headless run (and so in the test world) it follows game time instead, so whatever is
  /// seeded from it repeats from run to run.
  static int64_t TickCountMs();
  /// Moves both clocks forward (or back) by `seconds`.
  static void Shift(double seconds);
  /// Pins the UTC clock to a fixed value (tests); negative unpins.
  static void SetFixedUtcMs(int64_t ms);
  static void Reset();
};

/// The engine's one random generator.
class Random {
public:
  /// The generator's seed until `Seed` is called.
  static constexpr uint64_t DEFAULT_SEED = 0x5eed;
  static void Seed(uint64_t seed);
  static float Value();                      ///< In [0, 1].
  static float Range(float min, float max);  ///< In [min, max].
  static int Range(int min, int max);        ///< In [min, max), min when max <= min.
  static glm::vec3 InsideUnitSphere();
  static glm::vec3 OnUnitSphere();           ///< A direction of length 1.
  static std::mt19937_64& Generator();
};

}  // namespace Engine
