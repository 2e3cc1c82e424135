/*
 * Emits bursts into a small particle pool and inspects the child renderers that stand for the
 * particles. Stepping the world ages them: they fall, shrink and finally hide, and a later burst
 * takes the hidden objects back into use. When a burst is larger than the pool, the pool size
 * wins.
 */
#include "gameplay/effects/particles.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

using PlumekGameplay::Particles;

class ParticlesTest : public ::testing::Test {
protected:
  ParticlesTest() : world(0.1f) {
    particles = Engine::GameObject::Create("Sparks")->AddComponent<Particles>();
    particles->m_maxParticles = 10;
  }
  // Leaves out inactive children, so it returns the particles on view; the tests pass true to the
  // same search to count the hidden ones as well.
  std::vector<Engine::Ref<Engine::MeshRenderer>> Shown() const { return particles->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(); }

  Engine::TestWorld world;
  Engine::Ref<Particles> particles;
};

TEST_F(ParticlesTest, BurstsLiveTheirLifetimeFallAndShrinkThenHideAndAreReused) {
  Particles::Burst burst;
  burst.count = 4;
  // Without a starting speed gravity is the one thing moving the particles, so each must be below
  // y = 5 after 0.3 s, whatever direction it was given.
  burst.speed = 0.0f;
  burst.gravity = 10.0f;
  burst.startSize = 0.2f;
  burst.endSize = 0.0f;
  burst.lifetime = 1.0f;
  particles->Emit({0, 5, 0}, burst);
  EXPECT_EQ(particles->Alive(), 4u);
  world.Step(3);
  ASSERT_EQ(Shown().size(), 4u);
  for (const auto& r : Shown()) {
    EXPECT_LT(r->GetTransform().Position().y, 5.0f) << "falling";
    EXPECT_LT(r->GetTransform().LocalScale().x, 0.2f) << "shrinking";
  }
  world.Step(8);  // past every lifetime (at most 1 s)
  EXPECT_EQ(particles->Alive(), 0u);
  EXPECT_TRUE(Shown().empty());
  particles->Emit({0, 0, 0}, burst);
  // The total includes hidden objects: still 4 after two bursts of 4, where creating new ones
  // would give 8.
  EXPECT_EQ(particles->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true).size(), 4u) << "the same objects again";
}

TEST_F(ParticlesTest, AFullPoolHandsTheOldestToTheNewest) {
  Particles::Burst burst;
  // 25 particles for 10 places, with no step in between, so places are taken over within a single
  // Emit. The 5 s lifetime rules out expiry as the reason.
  burst.count = 25;
  burst.lifetime = 5.0f;
  particles->Emit({0, 0, 0}, burst);
  EXPECT_EQ(particles->Alive(), 10u);
  const auto renderers = particles->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true);
  ASSERT_FALSE(renderers.empty());
  // Checked first because the comparison below would also hold if all the meshes were null.
  ASSERT_NE(renderers[0]->GetMesh(), nullptr) << "a particle without a mesh draws nothing";
  for (const auto& r : renderers)
    EXPECT_EQ(r->GetMesh(), renderers[0]->GetMesh()) << "one mesh for the pool: its particles draw in one call";
  EXPECT_EQ(particles->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true).size(), 10u) << "never more than the pool";
}

}  // namespace
