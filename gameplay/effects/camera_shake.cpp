#include "gameplay/effects/camera_shake.h"

#include <algorithm>

#include "gameplay/effects/effect_random.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace PlumekGameplay {

void CameraShake::Shake(float amplitude, float seconds) {
  if (seconds <= 0.0f || amplitude <= 0.0f) return;
  // The rest position is what the transform holds without this shake's offset.
  if (!Shaking()) m_rest = GetTransform().LocalPosition();
  m_amplitude = std::max(m_amplitude * (m_duration > 0.0f ? m_left / m_duration : 0.0f), amplitude);
  m_left = std::max(m_left, seconds);
  m_duration = m_left;
}

void CameraShake::OnLateUpdate() {
  if (!Shaking()) return;
  // Whatever moved the object this frame moved its rest position too.
  m_rest = GetTransform().LocalPosition() - m_offset;
  m_left -= Engine::Time::DeltaTime();
  if (m_left <= 0.0f) {
    Settle();
    return;
  }
  const float strength = m_amplitude * (m_left / m_duration);
  m_offset = EffectRandom::InsideUnitSphere() * strength;
  GetTransform().SetLocalPosition(m_rest + m_offset);
}

void CameraShake::OnDisabled() {
  if (Shaking()) Settle();
}

void CameraShake::Settle() {
  GetTransform().SetLocalPosition(m_rest);
  m_offset = glm::vec3(0.0f);
  m_left = 0.0f;
  m_amplitude = 0.0f;
  m_duration = 0.0f;
}

}  // namespace PlumekGameplay
