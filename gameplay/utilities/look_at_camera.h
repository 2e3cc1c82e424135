#pragma once
/// Turns its object every frame to face the camera (world up); the main camera is taken on the
/// first frame.

#include "platform/render/camera.h"
#include "platform/scene/component.h"

class LookAtCamera : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<LookAtCamera>& f) { f.Field("m_camera", &LookAtCamera::m_camera); }
  void OnFirstFrame() override { m_camera = Engine::Camera::Main(); }
  void OnUpdate() override;

  Engine::Ref<Engine::Camera> m_camera;  ///< Camera faced; the main camera from the first frame on.
};
