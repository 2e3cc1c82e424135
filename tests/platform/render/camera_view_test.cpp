#include "platform/render/camera_view.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct CameraCase {
  const char* name;
  glm::vec3 eye;
  glm::vec3 target;
  Rect viewport;
  float fov;
  glm::ivec2 screen;
};

// world -> screen -> world, and the ray through the screen point passes through the world point.
TEST(CameraView, WorldScreenRayRoundTrip) {
  const CameraCase cases[] = {
      {"portrait game view", {0, 9, -7}, {0, 0, 1}, {{0, 0}, {1, 1}}, 60, {720, 1280}},
      {"landscape, half viewport", {3, 2, 5}, {-1, 0.5f, -2}, {{0.5f, 0}, {0.5f, 1}}, 40, {1920, 1080}},
      {"inset viewport, wide fov", {-4, 1, 0}, {2, 1.5f, 0.3f}, {{0.1f, 0.2f}, {0.6f, 0.5f}}, 100, {800, 600}},
  };
  const glm::vec3 points[] = {{0, 0, 1}, {1.5f, 0.2f, 2}, {-2, 1, 3}, {0.3f, -0.4f, -0.5f}};
  for (const CameraCase& c : cases) {
    CameraView cam;
    cam.LookAt(c.eye, c.target);
    cam.SetViewport(c.viewport);
    cam.SetFieldOfView(c.fov);
    cam.SetScreenSize(c.screen);
    for (const glm::vec3& p : points) {
      const glm::vec3 s = cam.WorldToScreenPoint(p);
      EXPECT_NEAR(s.z, glm::dot(p - c.eye, cam.Forward()), 1e-3f) << c.name;
      ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f, c.name);
      const Ray ray = cam.ScreenPointToRay(glm::vec2(s));
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.name;
      // The ray starts on the near plane and reaches p at its distance from the origin.
      EXPECT_NEAR(glm::dot(ray.origin - c.eye, cam.Forward()), cam.NearClip(), 1e-4f) << c.name;
      ExpectNear(ray.GetPoint(glm::length(p - ray.origin)), p, 2e-3f, c.name);
    }
  }
}

TEST(CameraView, ScreenPixelsStartBottomLeftOfTheViewport) {
  CameraView cam;
  cam.LookAt({0, 0, 0}, {0, 0, 1});
  cam.SetScreenSize({720, 1280});
  cam.SetViewport({{0.5f, 0.25f}, {0.5f, 0.5f}});
  // The view's centre lands in the middle of the viewport rectangle, in whole-screen pixels.
  const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // Looking along the scene's forward (+z), up (+y) is up on the screen and right (+x) is right.
  EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, centre.y);
  EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, centre.x);
  EXPECT_NEAR(cam.Right().x, 1.0f, 1e-6f);
  EXPECT_TRUE(cam.Mirrored());
  const glm::vec3 corner = cam.ViewportToScreenPoint({0, 0, 1});
  EXPECT_FLOAT_EQ(corner.x, 360.0f);
  EXPECT_FLOAT_EQ(corner.y, 320.0f);
  EXPECT_NEAR(cam.Aspect(), 360.0f / 640.0f, 1e-6f);
}

TEST(CameraView, PoseLooksAlongRotatedForwardAndBehindIsNegative) {
  CameraView cam;
  cam.SetScreenSize({100, 100});
  // Turned 90 degrees about y, the scene's forward (+z) becomes +x.
  cam.SetPose({1, 2, 3}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  ExpectNear(cam.Forward(), {1, 0, 0}, 1e-5f, "forward");
  ExpectNear(cam.Up(), {0, 1, 0}, 1e-5f, "up");
  ExpectNear(cam.Right(), {0, 0, -1}, 1e-5f, "right is the rotated +x");
  ExpectNear(cam.Position(), {1, 2, 3}, 1e-5f, "position");
  EXPECT_NEAR(cam.WorldToViewportPoint({6, 2, 3}).z, 5.0f, 1e-4f);
  EXPECT_NEAR(cam.WorldToViewportPoint({-4, 2, 3}).z, -5.0f, 1e-4f);
  const Ray centre = cam.ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.direction, {1, 0, 0}, 1e-5f, "centre ray");
}

TEST(CameraView, SettingsAreKeptSane) {
  CameraView cam;
  cam.SetClipPlanes(-1.0f, -5.0f);
  EXPECT_GT(cam.NearClip(), 0.0f);
  EXPECT_GT(cam.FarClip(), cam.NearClip());
  cam.SetFieldOfView(500.0f);
  EXPECT_LT(cam.FieldOfView(), 180.0f);
  cam.SetScreenSize({0, 0});
  EXPECT_EQ(cam.ScreenSize(), glm::ivec2(1, 1));
}

}  // namespace
}  // namespace Engine
