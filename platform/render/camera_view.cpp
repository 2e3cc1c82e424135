#include "platform/render/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

void CameraView::SetFieldOfView(float degrees) { m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f); }

void CameraView::SetClipPlanes(float nearClip, float farClip) {
  m_near = std::max(nearClip, 1e-4f);
  m_far = std::max(farClip, m_near * 1.001f);
}

void CameraView::SetScreenSize(glm::ivec2 size) { m_screenSize = glm::max(size, glm::ivec2(1)); }

Rect CameraView::PixelRect() const {
  const glm::vec2 screen(m_screenSize);
  return {m_viewport.position * screen, m_viewport.size * screen};
}

float CameraView::Aspect() const {
  const Rect r = PixelRect();
  return r.size.y > 0.0f ? r.size.x / r.size.y : 1.0f;
}

namespace {

// The scene's objects have +z forward, +y up and +x right. Seen from behind, an object's right
// must be on the screen's right, so the view maps the camera's +x to the screen's right: glm's
// lookAt would put it on the left. The flip is a reflection, so the renderer winds front faces
// the other way while it is in effect.
glm::mat4 SceneView(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * glm::lookAt(eye, target, up);
}

}  // namespace

void CameraView::SetPose(const glm::vec3& position, const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  SetView(SceneView(position, position + forward, up));
}

void CameraView::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
  SetView(SceneView(eye, target, up));
}

bool CameraView::Mirrored() const { return glm::determinant(glm::mat3(m_view)) < 0.0f; }

void CameraView::SetView(const glm::mat4& view) {
  m_view = view;
  m_cameraToWorld = glm::inverse(view);
}

glm::mat4 CameraView::Projection() const {
  return glm::perspective(glm::radians(m_fieldOfView), Aspect(), m_near, m_far);
}

glm::vec3 CameraView::Position() const { return glm::vec3(m_cameraToWorld[3]); }
glm::vec3 CameraView::Forward() const { return -glm::normalize(glm::vec3(m_cameraToWorld[2])); }
glm::vec3 CameraView::Up() const { return glm::normalize(glm::vec3(m_cameraToWorld[1])); }
glm::vec3 CameraView::Right() const { return glm::normalize(glm::vec3(m_cameraToWorld[0])); }

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 eye = m_view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = Projection() * eye;
  // A point in the camera's own plane has no projection; keep it finite.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

glm::vec3 CameraView::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
  const float depth = viewport.z;
  const glm::vec4 eye((viewport.x * 2.0f - 1.0f) * depth * tanHalf * Aspect(),
                      (viewport.y * 2.0f - 1.0f) * depth * tanHalf, -depth, 1.0f);
  return glm::vec3(m_cameraToWorld * eye);
}

glm::vec3 CameraView::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const Rect r = PixelRect();
  return {r.position.x + viewport.x * r.size.x, r.position.y + viewport.y * r.size.y, viewport.z};
}

glm::vec3 CameraView::ScreenToViewportPoint(const glm::vec3& screen) const {
  const Rect r = PixelRect();
  return {r.size.x > 0 ? (screen.x - r.position.x) / r.size.x : 0.0f,
          r.size.y > 0 ? (screen.y - r.position.y) / r.size.y : 0.0f,
          screen.z};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray CameraView::ViewportPointToRay(const glm::vec3& viewport) const {
  const glm::vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
  return {origin, glm::normalize(origin - Position())};
}

Ray CameraView::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace Engine
