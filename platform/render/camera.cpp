/*
 * Keeps a list of enabled cameras and turns a camera's fields and transform into a CameraView that
 * does the maths. The enable, disable and destroy callbacks maintain the list, which Main and
 * AllCameras read.
 */
#include "platform/render/camera.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <algorithm>

namespace Engine {
namespace {

std::vector<Camera*> s_cameras;  // emptied as components go; nothing to reset

}  // namespace

void Camera::DescribeFields(FieldList<Camera>& f) {
  f.Field("m_fieldOfView", &Camera::m_fieldOfView);
  f.Field("m_nearClipPlane", &Camera::m_nearClipPlane);
  f.Field("m_farClipPlane", &Camera::m_farClipPlane);
  f.Field("m_viewportRect", &Camera::m_viewportRect);
  f.Field("m_backgroundColor", &Camera::m_backgroundColor);
  f.Field("m_clearFlags", &Camera::m_clearFlags);
  f.Field("m_depth", &Camera::m_depth);
}

Camera::~Camera() { std::erase(s_cameras, this); }

Ref<Camera> Camera::Main() {
  // The list is in enabling order, so of two tagged cameras the one enabled earlier wins;
  // disabling and re-enabling a camera puts it last.
  for (Camera* c : s_cameras) {
    if (c->GetGameObject().Tag() == "MainCamera") return c;
  }
  return s_cameras.empty() ? nullptr : s_cameras.front();
}

const std::vector<Camera*>& Camera::AllCameras() { return s_cameras; }

// Builds a new view per call, so nothing goes stale when a field changes. CameraView clamps its
// own copy only: a field of view of 0 becomes 1 degree there while m_fieldOfView stays 0.
CameraView Camera::View() const {
  CameraView view;
  view.SetFieldOfView(m_fieldOfView);
  view.SetClipPlanes(m_nearClipPlane, m_farClipPlane);
  view.SetViewport({{m_viewportRect.x, m_viewportRect.y}, {m_viewportRect.z, m_viewportRect.w}});
  view.SetClearMode(m_clearFlags);
  view.SetClearColour(m_backgroundColor.ToVec4());
  view.SetScreenSize({Screen::Width(), Screen::Height()});
  const Transform& t = GetTransform();
  view.SetPose(t.Position(), t.Rotation());
  return view;
}

void Camera::OnEnabled() {
  if (std::find(s_cameras.begin(), s_cameras.end(), this) == s_cameras.end()) s_cameras.push_back(this);
}

void Camera::OnDisabled() { std::erase(s_cameras, this); }
void Camera::OnDestroyed() { std::erase(s_cameras, this); }

}  // namespace Engine
