#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

void Camera::SetFieldOfView(float degrees) { m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetClipPlanes(float nearClip, float farClip) {
  m_near = std::max(nearClip, 1e-4f);
  m_far = std::max(farClip, m_near * 1.001f);
}

void Camera::SetScreenSize(glm::ivec2 size) { m_screenSize = glm::max(size, glm::ivec2(1)); }

Rect Camera::PixelRect() const {
  return {m_viewport.x * m_screenSize.x, m_viewport.y * m_screenSize.y, m_viewport.width * m_screenSize.x,
          m_viewport.height * m_screenSize.y};
}

float Camera::Aspect() const {
  const Rect r = PixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetPose(const glm::vec3& position, const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  SetView(glm::lookAt(position, position + forward, up));
}

void Camera::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
  SetView(glm::lookAt(eye, target, up));
}

void Camera::SetView(const glm::mat4& view) {
  m_view = view;
  m_cameraToWorld = glm::inverse(view);
}

glm::mat4 Camera::Projection() const {
  return glm::perspective(glm::radians(m_fieldOfView), Aspect(), m_near, m_far);
}

glm::vec3 Camera::Position() const { return glm::vec3(m_cameraToWorld[3]); }
glm::vec3 Camera::Forward() const { return -glm::normalize(glm::vec3(m_cameraToWorld[2])); }
glm::vec3 Camera::Up() const { return glm::normalize(glm::vec3(m_cameraToWorld[1])); }
glm::vec3 Camera::Right() const { return glm::normalize(glm::vec3(m_cameraToWorld[0])); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 eye = m_view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = Projection() * eye;
  // A point in the camera's own plane has no projection; keep it finite.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
  const float depth = viewport.z;
  const glm::vec4 eye((viewport.x * 2.0f - 1.0f) * depth * tanHalf * Aspect(),
                      (viewport.y * 2.0f - 1.0f) * depth * tanHalf, -depth, 1.0f);
  return glm::vec3(m_cameraToWorld * eye);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  const Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const Rect r = PixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
          screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  const glm::vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, m_near});
  return {origin, glm::normalize(origin - Position())};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace Engine
