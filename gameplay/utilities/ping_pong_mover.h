#pragma once
/// Moves its object back and forth, easing at both ends (a swinging scanner light, a bobbing
/// hint): local position = start + m_travel × s and local rotation = start × m_turn × s (Euler
/// degrees), with s going 0 → 1 → 0 once every m_period seconds along a cosine.
///
/// Designer fields: "m_travel" (local units, the far end minus the start), "m_turn" (degrees
/// about x, y, z at the far end), "m_period" (seconds for a full back and forth), "m_phase" (0..1
/// of the period to start at). The start is the local placement the object has when the
/// component is created.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

class PingPongMover : public Engine::Component {
public:
  glm::vec3 m_travel{0.0f, 1.0f, 0.0f};
  glm::vec3 m_turn{0.0f};
  float m_period = 2.0f;
  float m_phase = 0.0f;

  static void DescribeFields(Engine::FieldList<PingPongMover>& f);

  /// 0..1 along the line at `seconds` after start, for `period` and `phase`.
  static float Along(float seconds, float period, float phase);

  void OnCreated() override;
  void OnUpdate() override;

private:
  glm::vec3 m_start{0.0f};
  glm::quat m_startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float m_time = 0.0f;
};

}  // namespace PlumekGameplay
