/*
 * Checks that a world step turns an object towards the main camera, and that a later step follows
 * the camera to a new place.
 */
#include "gameplay/utilities/look_at_camera.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace {

TEST(LookAtCameraTest, FacesTheMainCameraEveryFrame) {
  Engine::TestWorld world;
  auto cam = Engine::GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Engine::Camera>();
  cam->GetTransform().SetPosition({0, 0, -5});
  auto sign = Engine::GameObject::Create("Sign");
  auto look = sign->AddComponent<LookAtCamera>();
  world.Step();
  EXPECT_EQ(look->m_camera.Get(), cam->GetComponent<Engine::Camera>());
  // From the origin to (0, 0, -5) the unit direction is (0, 0, -1).
  EXPECT_NEAR(sign->GetTransform().Forward().z, -1.0f, 1e-5f);
  cam->GetTransform().SetPosition({5, 0, 0});
  world.Step();
  EXPECT_NEAR(sign->GetTransform().Forward().x, 1.0f, 1e-5f);
}

}  // namespace
