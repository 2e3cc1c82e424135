/*
 * Checks that a shake is an offset on top of another component's motion. A camera drifts steadily
 * while it shakes, and each frame is compared with where the drift alone would have put it. The
 * gap must stay within the amplitude and close once the time is up.
 */
#include "gameplay/effects/camera_shake.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/scene/time.h"

namespace {

using PlumekGameplay::CameraShake;

// Something else moves the camera every frame (a follow, an animation): the shake rides on top.
struct Drift : Engine::Component {
  void OnUpdate() override { GetTransform().Translate({0.0f, 0.0f, 1.0f * Engine::Time::DeltaTime()}); }
};

TEST(CameraShakeTest, ShakesWithinTheAmplitudeAndSettlesExactlyWhereTheObjectBelongs) {
  Engine::TestWorld world(0.02f);
  auto camera = Engine::GameObject::Create("Camera");
  camera->GetTransform().SetPosition({1, 2, 3});
  camera->AddComponent<Drift>();
  auto shake = camera->AddComponent<CameraShake>();
  shake->Shake(0.3f, 0.4f);
  float largest = 0.0f;
  for (int frame = 1; frame <= 15; ++frame) {
    world.Step(1);
    // Drift adds 1 unit/s * 0.02 s = 0.02 per frame, so frame 15 rests at z = 3.3. Drift moves on
    // from the current position, so an offset not taken back would show up here.
    const glm::vec3 rest{1, 2, 3 + 0.02f * static_cast<float>(frame)};
    const float off = glm::distance(camera->GetTransform().Position(), rest);
    EXPECT_LE(off, 0.3f + 1e-4f) << "frame " << frame;
    largest = std::max(largest, off);
  }
  EXPECT_GT(largest, 0.02f) << "it does shake";
  world.Step(10);  // past 0.4 s
  EXPECT_FALSE(shake->Shaking());
  const glm::vec3 p = camera->GetTransform().Position();
  EXPECT_NEAR(glm::distance(p, glm::vec3(1, 2, 3 + 0.02f * 25)), 0.0f, 1e-4f);
}

}  // namespace
