#pragma once
/// A short shake of the object it sits on (the camera, usually): random offsets of its local
/// position that die away linearly, after which the object is back exactly where it was.
///
///   shake->Shake(0.25f, 0.35f);   // up to 0.25 world units, for 0.35 seconds
///
/// A shake that starts while one runs takes the larger amplitude and the longer rest. No
/// designer fields. The offsets come from the effects' own random generator.

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

class CameraShake : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<CameraShake>&) {}

  /// Shakes by up to `amplitude` world units for `seconds`.
  void Shake(float amplitude, float seconds);
  /// True while a shake runs.
  bool Shaking() const { return m_left > 0.0f; }

  void OnLateUpdate() override;
  void OnDisabled() override;

private:
  void Settle();

  glm::vec3 m_rest{0.0f};
  glm::vec3 m_offset{0.0f};
  float m_amplitude = 0.0f;
  float m_duration = 0.0f;
  float m_left = 0.0f;
};

}  // namespace PlumekGameplay
