/*
 * Draws effect numbers from one generator, made on first use with the fixed seed 1, so a reset
 * repeats the same sequence.
 */
#include "gameplay/effects/effect_random.h"

#include "platform/scene/reset_list.h"

namespace PlumekGameplay {

std::minstd_rand& EffectRandom::Generator() {
  static std::minstd_rand s_generator = [] {
    Engine::ResetList::Add([] { Generator().seed(1u); });
    return std::minstd_rand(1u);
  }();
  return s_generator;
}

void EffectRandom::Reset() { Generator().seed(1u); }

float EffectRandom::Range(float min, float max) {
  std::uniform_real_distribution<float> d(min, max);
  return d(Generator());
}

glm::vec3 EffectRandom::InsideUnitSphere() {
  // Redrawing cube points that miss the sphere keeps the spread even; about 52 % pass.
  for (;;) {
    glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace PlumekGameplay
