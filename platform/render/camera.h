#pragma once
/// The camera component: draws the scene from its object's transform, looking along the
/// transform's forward (+z) with its up, and converts between world, viewport and screen points.
///
///   Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
///   Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::PointerPosition());
///
/// Screen points are pixels of the whole screen (Engine::Screen's size), origin bottom-left.

#include "platform/render/camera_view.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

#include <vector>

namespace Engine {

class Camera : public Component {
public:
  float m_fieldOfView = 60.0f;                           ///< Vertical, in degrees.
  float m_nearClipPlane = 0.3f;
  float m_farClipPlane = 1000.0f;
  glm::vec4 m_viewportRect{0.0f, 0.0f, 1.0f, 1.0f};      ///< x, y, width, height, 0..1 of the screen.
  Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraView::ClearMode m_clearFlags = CameraView::ClearMode::COLOUR;  ///< 0 colour, 1 depth only, 2 nothing.
  float m_depth = 0.0f;                                  ///< Cameras draw in increasing depth.

  static void DescribeFields(FieldList<Camera>& f);

  ~Camera() override;

  /// The first enabled camera on an object tagged "MainCamera", else the first enabled camera;
  /// null when there is none.
  static Ref<Camera> Main();
  /// Enabled cameras of active objects, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();

  /// The camera's maths for the current transform and screen size.
  CameraView View() const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreenPoint(world); }
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return View().ScreenToWorldPoint(screen); }
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const { return View().WorldToViewportPoint(world); }
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const { return View().ViewportToWorldPoint(viewport); }
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const { return View().ScreenToViewportPoint(screen); }
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const { return View().ViewportToScreenPoint(viewport); }
  Ray ScreenPointToRay(const glm::vec3& screen) const { return View().ScreenPointToRay(screen); }
  Ray ScreenPointToRay(const glm::vec2& screen) const { return View().ScreenPointToRay(screen); }
  Ray ViewportPointToRay(const glm::vec3& viewport) const { return View().ViewportPointToRay(viewport); }
  /// Pixel rectangle of the viewport on the screen.
  Rect PixelRect() const { return View().PixelRect(); }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
};

}  // namespace Engine
