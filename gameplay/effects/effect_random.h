#pragma once
/// The random numbers of visual effects: a generator of their own, so sparks and shakes never
/// draw from the engine's generator and a seeded run plays the same whether effects run or not.

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace PlumekGameplay {

class EffectRandom {
public:
  /// Uniform in [min, max].
  static float Range(float min, float max);
  /// A point inside the unit sphere.
  static glm::vec3 InsideUnitSphere();
  /// Starts the sequence again (the test world's reset list calls it).
  static void Reset();

private:
  static std::minstd_rand& Generator();
};

}  // namespace PlumekGameplay
