/*
 * Checks that a bullet flies level until its first contact switches gravity on, and that a contact
 * without a body reference throws. Each test gets a fresh world with physics, fires bullets into
 * it, then either steps time and reads height and gravity, or calls the contact handler directly.
 */
#include "game/bullet.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"

namespace {

class BulletTest : public ::testing::Test {
protected:
  BulletTest() { world.AddSystem<Engine::PhysicsWorld>(Engine::PhysicsSettings{}); }

  /// A bullet at `position` flying along +z at 10 units per second with gravity off.
  Bullet& Fire(glm::vec3 position) {
    auto object = Engine::GameObject::Create("Bullet");
    object->SetTag("Bullet");
    object->GetTransform().SetPosition(position);
    object->AddComponent<Engine::SphereCollider>();
    auto body = object->AddComponent<Engine::Rigidbody>();
    auto bullet = object->AddComponent<Bullet>();
    // Set by hand here; the contact handler needs it, as the last test shows by clearing it.
    bullet->m_rigidBody = body;
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    return *bullet;
  }

  Engine::TestWorld world;
};

TEST_F(BulletTest, FliesStraightUntilItTouchesSomethingThenFalls) {
  auto wall = Engine::GameObject::Create("Wall");
  wall->GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
  wall->AddComponent<Engine::BoxCollider>()->SetSize({4.0f, 4.0f, 0.5f});
  Bullet& hitting = Fire({0.0f, 0.0f, 0.0f});
  // Starts 10 units to the side, clear of the 4-unit-wide wall, as the bullet that touches
  // nothing.
  Bullet& missing = Fire({10.0f, 0.0f, 0.0f});

  // At 10 units per second the bullet has gone 1 unit, short of the wall at z = 3; the next step
  // allows for 5.
  world.StepSeconds(0.1);
  EXPECT_FALSE(hitting.m_rigidBody->UseGravity());
  EXPECT_NEAR(hitting.GetTransform().Position().y, 0.0f, 1e-4f) << "no fall before a contact";

  world.StepSeconds(0.4);
  EXPECT_TRUE(hitting.m_rigidBody->UseGravity()) << "the wall was touched";
  EXPECT_FALSE(missing.m_rigidBody->UseGravity());
  world.StepSeconds(0.5);
  EXPECT_LT(hitting.GetTransform().Position().y, -0.5f) << "falls after the contact";
  EXPECT_NEAR(missing.GetTransform().Position().y, 0.0f, 1e-4f);
}

TEST_F(BulletTest, ContactWithoutItsRigidBodyFailsAtThatPoint) {
  Bullet& bullet = Fire({0.0f, 0.0f, 0.0f});
  bullet.m_rigidBody = nullptr;
  EXPECT_THROW(bullet.OnContactBegun(Engine::Contact{}), Engine::MissingReferenceError);
}

}  // namespace
