/*
 * Reduces each kind of point to viewport coordinates, then scales it to the canvas in one shared
 * step. Screen points are divided by the screen size and world points are projected through a
 * camera. The random point goes the other way, from viewport to world.
 */
#include "gameplay/utilities/canvas_positioning_extensions.h"

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

// A null camera falls back to the main one, looked up on each call; with neither, this throws
// instead of returning a dangling reference.
const Engine::Camera& CameraOrMain(const Engine::Camera* camera) {
  if (camera == nullptr) camera = Engine::Camera::Main().Get();
  if (camera == nullptr) throw Engine::MissingReferenceError("no main camera");
  return *camera;
}

}  // namespace

glm::vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(const Engine::Canvas& canvas, glm::vec3 viewportPosition) {
  glm::vec2 size;
  auto rect = canvas.GetComponent<Engine::RectTransform>();
  // A nested canvas is measured by its own rectangle; a root canvas, or one without a
  // RectTransform, by the root placement.
  if (canvas.IsRootCanvas() || rect == nullptr) size = canvas.RootPlacement().rect.size;
  else size = rect->GetRect().size;
  // Moves the origin from corner to centre: on an 800 x 600 canvas, viewport (0.75, 0.5) becomes
  // (0.25, 0) and then (200, 0).
  glm::vec3 centred = viewportPosition - glm::vec3(0.5f, 0.5f, 0.0f);
  return {centred.x * size.x, centred.y * size.y, 0.0f};
}

glm::vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(const Engine::Canvas& canvas, glm::vec3 screenPosition) {
  glm::vec3 viewport{screenPosition.x / static_cast<float>(Engine::Screen::Width()),
                     screenPosition.y / static_cast<float>(Engine::Screen::Height()), 0.0f};
  return ViewportToCanvasPosition(canvas, viewport);
}

glm::vec3 CanvasPositioningExtensions::WorldToCanvasPosition(const Engine::Canvas& canvas, glm::vec3 worldPosition,
                                                             const Engine::Camera* camera) {
  return ViewportToCanvasPosition(canvas, CameraOrMain(camera).WorldToViewportPoint(worldPosition));
}

glm::vec3 CanvasPositioningExtensions::GetRandomVisableWorldPoint(float zPos) {
  float x = Engine::Random::Range(0.0f, 1.0f);
  float y = Engine::Random::Range(0.0f, 1.0f);
  glm::vec3 world = CameraOrMain(nullptr).ViewportToWorldPoint({x, y, 0.0f});
  world.z = zPos;
  return world;
}
