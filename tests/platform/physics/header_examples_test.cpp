// The usage blocks at the top of the physics headers, compiled and run as they are written there.
// Each block sits verbatim between BEGIN and END markers naming its header; only the scaffolding
// around it (the objects and values a block takes as given) is added here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/test_world.h"
#include "platform/scene/time.h"
#include "tests/platform/scene/header_examples.h"

namespace HeaderExamples {
namespace {

TEST(PhysicsHeaderExamplesTest, EveryBlockHereIsTheOneItsHeaderShows) {
  EXPECT_EQ(BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/platform/physics/header_examples_test.cpp", "platform/physics"),
            std::vector<std::string>{});
}

TEST(PhysicsHeaderExamplesTest, SettingsFromJsonNameTheLayersOfTheLiveWorld) {
  Engine::TestWorld world;
  auto& physicsWorld = world.AddSystem<Engine::PhysicsWorld>();
  const nlohmann::json json = nlohmann::json::parse(R"({"layers": {"0": "Default", "8": "FreeCube"},
      "ignore": [["FreeCube", "FreeCube"]], "gravity": [0, -9.81, 0]})");
  // BEGIN physics_settings.h
  Engine::PhysicsSettings settings;               // the project's defaults
  Engine::Status s = Engine::PhysicsSettings::FromJson(json, settings);
  physicsWorld.SetSettings(settings);
  int freeCube = Engine::LayerMask::NameToLayer("FreeCube");
  // END physics_settings.h
  ASSERT_TRUE(s) << s.Error();
  EXPECT_EQ(freeCube, 8);
}

TEST(PhysicsHeaderExamplesTest, WorldRaycastHitsTheNearFaceOfTheBox) {
  Engine::TestWorld world;
  const Engine::PhysicsSettings settings;
  auto cube = Engine::GameObject::Create("Cube");
  cube->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
  auto floor = Engine::GameObject::Create("Floor");
  floor->GetTransform().SetPosition({0.0f, -1.0f, 0.0f});
  // BEGIN collider.h
  auto box = cube->AddComponent<Engine::BoxCollider>();
  box->SetSize({0.2f, 0.2f, 0.2f});
  auto zone = floor->AddComponent<Engine::BoxCollider>();
  zone->SetIsTrigger(true);
  // END collider.h
  const glm::vec3 origin{0.0f, 0.0f, 0.0f}, direction{0.0f, 0.0f, 1.0f};
  // BEGIN physics_world.h
  auto& physics = world.AddSystem<Engine::PhysicsWorld>(settings);
  Engine::RaycastHit hit;
  if (physics.Raycast(origin, direction, 100.0f, hit)) { /* hit.collider, hit.point, hit.distance */ }
  // END physics_world.h
  world.Step(1);
  ASSERT_TRUE(physics.Raycast(origin, direction, 100.0f, hit));
  EXPECT_EQ(hit.collider, box.Get());
  EXPECT_NEAR(hit.distance, 4.9f, 0.01f);  // Bullet keeps a small collision margin
}

TEST(PhysicsHeaderExamplesTest, RigidbodyPushedUpAndForwardWithoutGravityKeepsRising) {
  Engine::TestWorld world;
  world.AddSystem<Engine::PhysicsWorld>();
  auto bullet = Engine::GameObject::Create("Bullet");
  bullet->AddComponent<Engine::SphereCollider>();
  // BEGIN rigidbody.h
  auto rb = bullet->AddComponent<Engine::Rigidbody>();
  rb->AddForce({0.0f, 250.0f, 125.0f});                     // over the next step, mass-dependent
  rb->AddTorque(Engine::Random::OnUnitSphere());
  rb->SetUseGravity(false);
  // END rigidbody.h
  world.StepSeconds(0.5);
  EXPECT_GT(bullet->GetTransform().Position().y, 0.0f);
  EXPECT_GT(rb->Velocity().y, 0.0f);
  EXPECT_NEAR(rb->Velocity().y, 2.0f * rb->Velocity().z, 1e-3f);
}

}  // namespace
}  // namespace HeaderExamples
