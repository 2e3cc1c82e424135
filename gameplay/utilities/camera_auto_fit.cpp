/*
 * Sets the camera's viewport rectangle, in fractions of the screen, from the screen's shape.
 */
#include "gameplay/utilities/camera_auto_fit.h"

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

void CameraAutoFit::OnFirstFrame() {
  auto camera = GetComponent<Engine::Camera>();
  if (camera == nullptr) throw Engine::MissingReferenceError("CameraAutoFit needs a camera on " + GetGameObject().Name());
  float a = (static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height())) / REFERENCE_ASPECT;
  // A ratio a of 0.8 gives {0, 0.1, 1, 0.8}, with bars above and below; 1.25 gives {0.1, 0, 0.8,
  // 1}, with bars at the sides.
  if (a < 1.0f) camera->m_viewportRect = {0.0f, (1.0f - a) * 0.5f, 1.0f, a};
  else camera->m_viewportRect = {(1.0f - 1.0f / a) * 0.5f, 0.0f, 1.0f / a, 1.0f};
}

}  // namespace PlumekGameplay
