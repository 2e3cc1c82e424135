/*
 * Records the starting placement once, then derives each frame's placement from it and the
 * accumulated time, so rounding errors do not build up in the transform.
 */
#include "gameplay/utilities/ping_pong_mover.h"

#include <cmath>
#include <numbers>

#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace PlumekGameplay {

void PingPongMover::DescribeFields(Engine::FieldList<PingPongMover>& f) {
  f.Field("m_travel", &PingPongMover::m_travel);
  f.Field("m_turn", &PingPongMover::m_turn);
  f.Field("m_period", &PingPongMover::m_period);
  f.Field("m_phase", &PingPongMover::m_phase);
}

float PingPongMover::Along(float seconds, float period, float phase) {
  // Avoids dividing by zero; the object then rests at its start.
  if (period <= 0.0f) return 0.0f;
  const float turns = seconds / period + phase;
  // With period 2 and phase 0, 0.5 s gives 0.5, 1 s gives 1 and 2 s gives 0 again.
  return 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * turns);
}

void PingPongMover::OnCreated() {
  m_start = GetTransform().LocalPosition();
  m_startRotation = GetTransform().LocalRotation();
}

void PingPongMover::OnUpdate() {
  m_time += Engine::Time::DeltaTime();
  const float s = Along(m_time, m_period, m_phase);
  GetTransform().SetLocalPosition(m_start + m_travel * s);
  // With no turn set, the rotation is left alone for other code to drive.
  if (m_turn != glm::vec3(0.0f))
    GetTransform().SetLocalRotation(m_startRotation * glm::quat(glm::radians(m_turn * s)));
}

}  // namespace PlumekGameplay
