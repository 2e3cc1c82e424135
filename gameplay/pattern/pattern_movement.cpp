/*
 * Drives one property of a transform over time: Play arms the state, OnUpdate advances the timer,
 * and Apply turns the elapsed ratio into a rotation, scale, position or spline point. At the end
 * of a pass OnUpdate either starts another loop or goes idle and hands the overrun to the
 * callback, which is how Pattern chains movements. The designer fields stay as set during play,
 * while direction and remaining loops run on internal copies that Play and Stop refresh.
 */
#include "gameplay/pattern/pattern_movement.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/pattern/pattern.h"
#include "gameplay/spline/spline_placer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace PlumekGameplay {

void PatternMovement::DescribeFields(Engine::FieldList<PatternMovement>& f) {
  f.Field("m_type", &PatternMovement::m_type);
  f.Field("m_initial", &PatternMovement::m_initial);
  f.Field("m_end", &PatternMovement::m_end);
  f.Field("m_pingpong", &PatternMovement::m_pingpong);
  f.Field("m_reversed", &PatternMovement::m_reversed);
  f.Field("m_duration", &PatternMovement::m_duration);
  f.Field("m_loops", &PatternMovement::m_loops);
  f.Field("m_curve", &PatternMovement::m_curve);
  f.Field("m_initialTime", &PatternMovement::m_initialTime);
  f.Field("m_timeOffset", &PatternMovement::m_timeOffset);
  f.Field("m_playAtStart", &PatternMovement::m_playAtStart);
  f.Field("m_spline", &PatternMovement::m_spline);
  f.Field("m_rotationDirectionVector", &PatternMovement::m_rotationDirectionVector);
  f.Field("m_orientateToSplineDirection", &PatternMovement::m_orientateToSplineDirection);
  f.Field("m_directionColour", &PatternMovement::m_directionColour);
  f.Field("m_MovementTransform", &PatternMovement::m_MovementTransform);
}

Engine::Transform& PatternMovement::MovementTransform() const {
  if (Engine::GameObject* target = m_MovementTransform.Get()) return target->GetTransform();
  return GetTransform();
}

// A pattern moves on only when the callback fires, which needs the loop count to reach 0, so the
// movement is cut down to a single pass. Calling this twice does no harm, so creation order does
// not matter.
void PatternMovement::YieldToPattern() {
  m_playAtStart = false;
  m_loops = 0;
  m_timeOffset = 0.0f;
  m_pingpong = false;
}

void PatternMovement::OnCreated() {
  if (GetComponent<Pattern>() != nullptr) YieldToPattern();
}

void PatternMovement::OnFirstFrame() {
  if (m_playAtStart) Play({}, m_timeOffset, 1.0f);
}

void PatternMovement::Play(std::function<void(float)> callback, float timeOffset, float speedMultiplier) {
  m_callback = std::move(callback);
  m_active = true;
  m_internalReversed = m_reversed;
  m_currentLoops = m_loops;
  // The offset is time already spent: an overrun of 0.03 s from the previous movement starts this
  // one 0.03 s in.
  m_timer = m_initialTime + timeOffset;
  m_speedMultiplier = speedMultiplier;
}

void PatternMovement::PlayBackwards(std::function<void(float)> callback, float timeOffset, float speedMultiplier) {
  Play(std::move(callback), timeOffset, speedMultiplier);
  // Must follow Play, which resets the direction to m_reversed.
  m_internalReversed = !m_reversed;
}

// Does not call the callback, so a stopped movement does not advance its pattern.
void PatternMovement::Stop(bool reset) {
  m_active = false;
  m_timer = m_initialTime;
  m_internalReversed = m_reversed;
  m_currentLoops = m_loops;
  if (!reset) return;
  Engine::Transform& t = MovementTransform();
  switch (m_type) {
    case TYPE::ROTATION: t.SetLocalEulerAngles(m_initial); break;
    case TYPE::SCALE: t.SetLocalScale(m_initial); break;
    case TYPE::POSITION: t.SetLocalPosition(m_initial); break;
    case TYPE::SPLINE:
      t.SetLocalPosition(m_spline->GetPoint(0.0f));
      t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      break;
    case TYPE::DELAY: break;
  }
}

// Reversal swaps the end points but keeps the curve's input, so an ease-in stays an ease-in both
// ways. The mix is not clamped: a curve value of 1.1 goes past the end by a tenth of the way.
glm::vec3 PatternMovement::GetValue(float ratio) const {
  float e = m_curve.Evaluate(ratio);
  return m_internalReversed ? glm::mix(m_end, m_initial, e) : glm::mix(m_initial, m_end, e);
}

glm::vec3 PatternMovement::GetSplineDirection(float t) const {
  glm::vec3 v = m_spline->GetVelocity(t);
  float length = glm::length(v);
  // Zero velocity is returned as it is, because dividing by its length would give NaN.
  return length > 0.0f ? v / length : v;
}

void PatternMovement::SplineRotation(float distanceAlongSpline) {
  Engine::Transform& t = MovementTransform();
  glm::vec3 up = AxisOf(t, m_rotationDirectionVector);
  t.LookAt(t.LocalPosition() + GetSplineDirection(distanceAlongSpline), up);
}

void PatternMovement::Apply(float ratio) {
  Engine::Transform& t = MovementTransform();
  switch (m_type) {
    // The angles are blended before conversion, so a wide turn runs its full range instead of
    // taking the shortest arc.
    case TYPE::ROTATION: t.SetLocalRotation(Engine::EulerToQuat(GetValue(ratio))); break;
    case TYPE::SCALE: t.SetLocalScale(GetValue(ratio)); break;
    case TYPE::POSITION: t.SetLocalPosition(GetValue(ratio)); break;
    case TYPE::SPLINE: {
      // Unlike GetValue, reversal here flips the curve's input, so the same curve is walked from
      // its end.
      float d = m_curve.Evaluate(m_internalReversed ? 1.0f - ratio : ratio);
      // The position goes first because SplineRotation builds its look-at point from it.
      t.SetLocalPosition(m_spline->GetPoint(d));
      if (m_orientateToSplineDirection) SplineRotation(d);
      break;
    }
    case TYPE::DELAY: break;
  }
}

void PatternMovement::OnUpdate() {
  if (!m_active) return;
  const float end = m_initialTime + m_duration;
  if (m_timer < end) {
    m_timer += Engine::Time::DeltaTime() * m_speedMultiplier;
    float time = m_timer;
    // A pass that starts partway wraps round. With m_initialTime 0.5 and m_duration 2, the timer
    // runs from 0.5 to 2.5, and at 2.2 the time becomes 0.2, a ratio of 0.1.
    if (time > m_duration && m_initialTime > 0.0f) time -= m_duration;
    if (m_type != TYPE::DELAY) Apply(std::min(time / m_duration, 1.0f));
  }
  if (m_timer >= end) {
    float overshoot = m_timer - end;
    // The count is of extra passes: 2 loops play three times. A negative count steps away from 0
    // and keeps repeating.
    if (m_currentLoops != 0) {
      m_currentLoops -= 1;
      // Keeping the overrun stops loops from drifting: a pass ending 0.03 s late starts the next
      // one 0.03 s in.
      m_timer = m_initialTime + overshoot;
      if (m_pingpong) m_internalReversed = !m_internalReversed;
    } else {
      // Cleared before the callback, which may call Play on this movement; clearing it afterwards
      // would cancel that restart.
      m_active = false;
      if (m_callback) {
        // The callback may start this movement again with a new one; keep ours alive while it runs.
        auto callback = std::move(m_callback);
        m_callback = nullptr;
        callback(overshoot);
      }
    }
  }
}

}  // namespace PlumekGameplay
