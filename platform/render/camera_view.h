#pragma once
/// The maths of a perspective camera: projection, view, and conversions between world, viewport
/// and screen coordinates. The Camera component keeps one in step with its transform.
///
///   const glm::vec3 eye{0, 8, -6}, target{0, 0, 2};
///   Engine::CameraView camera;
///   camera.SetPose(eye, glm::quatLookAtLH(glm::normalize(target - eye), {0, 1, 0}));
///   camera.SetScreenSize({720, 1280});
///   Engine::Ray ray = camera.ScreenPointToRay({360, 640});
///
/// Screen points are in pixels of the whole drawable surface with the origin at the bottom-left;
/// viewport points are 0..1 across the camera's own viewport rectangle. The z of a viewport or
/// screen point is the distance in world units in front of the camera (negative: behind it).
/// Pure maths: nothing here needs a GL context.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/input/screen.h"  // Engine::Rect, Engine::Screen
#include "platform/scene/enum_range.h"

namespace Engine {

/// A half-line: origin and unit direction.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  /// The point `distance` units along the ray.
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class CameraView {
public:
  /// What the camera clears before it draws.
  enum class ClearMode : uint8_t { COLOUR, DEPTH_ONLY, NOTHING };

  /// Vertical field of view in degrees (clamped to 1..179).
  float FieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees);
  float NearClip() const { return m_near; }
  float FarClip() const { return m_far; }
  /// Distances of the clip planes; near is kept above 0 and far above near.
  void SetClipPlanes(float nearClip, float farClip);

  /// Viewport rectangle in normalized coordinates of the screen (0..1, origin bottom-left).
  const Rect& Viewport() const { return m_viewport; }
  void SetViewport(const Rect& viewport) { m_viewport = viewport; }
  /// Size in pixels of the surface the camera draws to (Screen's size until set); the renderer
  /// sets it on its own copy every frame.
  glm::ivec2 ScreenSize() const { return m_screenSize; }
  void SetScreenSize(glm::ivec2 size);
  /// The viewport rectangle in pixels.
  Rect PixelRect() const;
  /// Width over height of the pixel rectangle.
  float Aspect() const;

  ClearMode GetClearMode() const { return m_clearMode; }
  void SetClearMode(ClearMode mode) { m_clearMode = mode; }
  const glm::vec4& ClearColour() const { return m_clearColour; }
  void SetClearColour(const glm::vec4& colour) { m_clearColour = colour; }

  /// Places the camera: it looks along the rotation's +z with the rotation's +y up (the scene's
  /// forward and up directions), and the rotation's +x is the screen's right.
  void SetPose(const glm::vec3& position, const glm::quat& rotation);
  /// Places the camera at `eye` looking at `target`; `up` must not be parallel to the view. As with
  /// SetPose, the screen's right is cross(up, forward) (a camera looking along +z has +x right).
  void LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
  /// Sets the world-to-view matrix directly (GL convention: the view looks down its -z).
  void SetView(const glm::mat4& view);
  /// True when the view matrix is a reflection (as SetPose and LookAt make it): front faces then
  /// wind clockwise on the screen.
  bool Mirrored() const;

  const glm::mat4& View() const { return m_view; }
  /// Perspective projection for the current aspect (GL clip space, depth -1..1).
  glm::mat4 Projection() const;
  glm::mat4 ViewProjection() const { return Projection() * m_view; }
  glm::vec3 Position() const;
  /// Unit direction the camera looks along.
  glm::vec3 Forward() const;
  glm::vec3 Up() const;
  /// Unit direction that points right on the screen.
  glm::vec3 Right() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  /// Ray from the near plane through the viewport point (its z is ignored).
  Ray ViewportPointToRay(const glm::vec3& viewport) const;
  /// Ray from the near plane through the screen point in pixels (its z is ignored).
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.0f)); }

private:
  float m_fieldOfView = 60.0f;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  Rect m_viewport{{0.0f, 0.0f}, {1.0f, 1.0f}};
  glm::ivec2 m_screenSize{Screen::Width(), Screen::Height()};
  ClearMode m_clearMode = ClearMode::COLOUR;
  glm::vec4 m_clearColour{0.19f, 0.30f, 0.47f, 1.0f};
  glm::mat4 m_view{1.0f};
  glm::mat4 m_cameraToWorld{1.0f};
};

}  // namespace Engine

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(Engine::CameraView::ClearMode, COLOUR, DEPTH_ONLY, NOTHING)
