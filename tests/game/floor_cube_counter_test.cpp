/*
 * Hands two red props straight to the floor counter's trigger handler and checks that neither
 * raises the red total: the first has the cube tag but no Cube component, the second has neither.
 */
#include "game/floor_cube_counter.h"

#include <gtest/gtest.h>

#include "game/cube.h"
#include "game/cube_point_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

TEST(FloorCubeCounterTest, AnObjectTaggedCubeWithoutACubeIsNotCounted) {
  // Counting takes both the tag and the component: a red prop tagged "Cube" counts nothing.
  Engine::TestWorld world;
  auto counter = Engine::GameObject::Create("Floor")->AddComponent<FloorCubeCounter>();
  auto prop = Engine::GameObject::Create("Prop");
  prop->SetTag(Cube::CUBE_TAG);
  auto collider = prop->AddComponent<Engine::BoxCollider>();
  // A real cube with this material does count as red, so a total of 0 is down to the missing
  // component and not to an unknown colour.
  prop->AddComponent<Engine::MeshRenderer>()->SetMaterial(std::make_shared<Engine::Material>("Red_Glossy"));
  counter->OnTriggerEntered(*collider);
  EXPECT_EQ(CubePointManager::redPoints, 0);
  auto untagged = Engine::GameObject::Create("Untagged");
  auto other = untagged->AddComponent<Engine::BoxCollider>();
  untagged->AddComponent<Engine::MeshRenderer>()->SetMaterial(std::make_shared<Engine::Material>("Red_Glossy"));
  counter->OnTriggerEntered(*other);
  EXPECT_EQ(CubePointManager::redPoints, 0);
}

}  // namespace
