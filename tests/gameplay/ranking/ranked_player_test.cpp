/*
 * Names a RankedPlayer on an object called Row3 and checks that ChangeName shows in PlayerName()
 * and GetName(), while Name() stays the object's name, both directly and through the
 * Engine::Component base.
 */
#include "gameplay/ranking/ranked_player.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

TEST(RankedPlayerTest, TheDisplayNameLeavesTheEnginesNameToTheSceneObject) {
  Engine::TestWorld world;
  auto player = Engine::GameObject::Create("Row3")->AddComponent<PlumekGameplay::RankedPlayer>();
  player->ChangeName("Alice");
  const Engine::Component& asComponent = *player;
  EXPECT_EQ(asComponent.Name(), "Row3") << "log lines name the object, not the participant";
  EXPECT_EQ(player->Name(), "Row3");
  EXPECT_EQ(player->PlayerName(), "Alice");
  EXPECT_EQ(player->GetName(), "Alice");
}

}  // namespace
