/*
 * Checks that a belt leaves its material's texture offset alone until the game-started event, then
 * moves it along y at a steady rate. The material is needed only once the belt is running.
 */
#include "game/conveyor_belt_animator.h"

#include <gtest/gtest.h>

#include "game/gameplay_events.h"
#include "platform/render/material.h"
#include "platform/testing/test_world.h"

namespace {

TEST(ConveyorBeltAnimatorTest, TheTextureScrollsOnlyAfterGameStartedAndStandsAtHalfPastThreeAfterTenSeconds) {
  // A step of 1/64 s is exact in binary, so the summed time carries no rounding error.
  Engine::TestWorld world(1.0f / 64.0f);
  auto material = std::make_shared<Engine::Material>("Belt");
  auto belt = Engine::GameObject::Create("Belt")->AddComponent<ConveyorBeltAnimator>();
  belt->material = material;
  world.StepSeconds(1.0);
  EXPECT_EQ(material->GetTextureOffset(), glm::vec2(0.0f));
  GameplayEvents::SendGameStartedEvent();
  world.StepSeconds(10.0);
  EXPECT_EQ(material->GetTextureOffset().x, 0.0f);
  EXPECT_NEAR(material->GetTextureOffset(Engine::Material::MAIN_TEXTURE).y, 3.5f, 1e-4f);
  // 0.35 per second for 20 s gives 7.0.
  world.StepSeconds(10.0);
  EXPECT_NEAR(belt->Position(), 7.0f, 1e-3f) << "never wrapped";
  // Destroying the belt must also take its handler off the static event.
  Engine::DestroyImmediate(&belt->GetGameObject());
  EXPECT_EQ(GameplayEvents::GameStarted.Count(), 0u);
}

TEST(ConveyorBeltAnimatorTest, ABeltWithoutItsMaterialFailsAsAMissingReference) {
  Engine::TestWorld world;
  auto belt = Engine::GameObject::Create("Belt")->AddComponent<ConveyorBeltAnimator>();
  world.Step();
  EXPECT_NO_THROW(belt->OnUpdate()) << "a still belt does not touch its material";
  GameplayEvents::SendGameStartedEvent();
  EXPECT_THROW(belt->OnUpdate(), Engine::MissingReferenceError);
}

}  // namespace
