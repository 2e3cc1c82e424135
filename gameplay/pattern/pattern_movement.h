#pragma once
/// Animates one property of a transform over a fixed duration: local rotation, scale or position
/// between two values, or the position along a Spline, shaped by an easing curve; optionally
/// repeated, ping-ponged, reversed, started part-way (m_initialTime) and sped up.
///
///   movement->Play([this](float overshoot) { OnMoved(overshoot); }, 0.0f, 1.0f);   // one pass plus m_loops repeats
///
/// A pass runs the timer from m_initialTime to m_initialTime + m_duration; the callback runs once,
/// after the last pass, with the seconds the timer ran past its end. Negative m_loops repeat
/// without end. A Pattern on the same object drives its movements one pass at a time.

#include <functional>

#include <glm/vec3.hpp>

#include "gameplay/spline/spline.h"
#include "platform/animation/animation_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/scene/transform.h"

namespace PlumekGameplay {

class PatternMovement : public Engine::Component {
public:
  /// Which property moves.
  enum class TYPE : int32_t { DELAY = 0, ROTATION = 1, SCALE = 2, POSITION = 3, SPLINE = 4 };
  /// Which axis of the moving transform is the up direction when it faces along the spline.
  enum class DirectionVector : int32_t { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };

  static void DescribeFields(Engine::FieldList<PatternMovement>& f);

  /// Starts a play in the set direction; the timer starts at m_initialTime + timeOffset.
  void Play(std::function<void(float)> callback, float timeOffset, float speedMultiplier);
  /// As Play, in the opposite direction.
  void PlayBackwards(std::function<void(float)> callback, float timeOffset, float speedMultiplier);
  /// Stops and rewinds; with `reset` the property goes back to its start value.
  void Stop(bool reset);
  /// Stops without rewinding.
  void Pause() { m_active = false; }
  /// The blended value at a time ratio (0..1) in the current direction.
  glm::vec3 GetValue(float ratio) const;
  /// Turns the moving transform to face along the spline at parameter d.
  void SplineRotation(float distanceAlongSpline);
  glm::vec3 GetSplinePoint(float t) const { return m_spline->GetPoint(t); }
  /// The normalised spline velocity at t.
  glm::vec3 GetSplineDirection(float t) const;
  int GetSplineCount() const { return m_spline->CurveCount(); }
  Engine::Color GetSplineDirectionColour() const { return m_directionColour; }
  void SetEditorValues(Engine::Color direction) { m_directionColour = direction; }
  /// The object whose transform moves (none: this component's own).
  void SetMovementTarget(Engine::GameObject* target) { m_MovementTransform = target; }
  void SetLoops(int loops) { m_loops = loops; }
  void SetPositionInitial(glm::vec3 pos) { m_initial = pos; }
  void SetPositionEnd(glm::vec3 pos) { m_end = pos; }
  void GrabRotationInitial() { m_initial = MovementTransform().LocalEulerAngles(); }
  void GrabRotationEnd() { m_end = MovementTransform().LocalEulerAngles(); }
  void GrabScaleInitial() { m_initial = MovementTransform().LocalScale(); }
  void GrabScaleEnd() { m_end = MovementTransform().LocalScale(); }
  /// Adds `offset` to both ends.
  void ApplyOffset(glm::vec3 offset) {
    m_initial += offset;  ///< Start value: Euler degrees, scale or local position.
    m_end += offset;  ///< End value, same meaning.
  }
  TYPE GetPatternType() const { return m_type; }
  glm::vec3 GetStart() const { return m_initial; }
  glm::vec3 GetEnd() const { return m_end; }

  int Loops() const { return m_loops; }
  TYPE PatternType() const { return m_type; }
  bool PlayAtStart() const { return m_playAtStart; }
  float Duration() const { return m_duration; }
  glm::vec3 Initial() const { return m_initial; }
  glm::vec3 End() const { return m_end; }
  /// The transform that moves: the target's, or this component's own when none is set.
  Engine::Transform& MovementTransform() const;
  DirectionVector RotationDirectionVector() const { return m_rotationDirectionVector; }
  void SetRotationDirectionVector(DirectionVector v) { m_rotationDirectionVector = v; }
  bool Orientate() const { return m_orientateToSplineDirection; }
  void SetOrientate(bool orientate) { m_orientateToSplineDirection = orientate; }

  /// Run-time state, for tests and tools.
  bool IsActive() const { return m_active; }
  float Timer() const { return m_timer; }
  bool InternalReversed() const { return m_internalReversed; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  // Designer data.
  TYPE m_type = TYPE::DELAY;  ///< Which property moves.
  glm::vec3 m_initial{0.0f};  ///< Start value: Euler degrees, scale or local position.
  glm::vec3 m_end{1.0f};  ///< End value, same meaning.
  bool m_pingpong = false;  ///< Turn back at the ends instead of starting over.
  bool m_reversed = false;  ///< Play from end to start.
  float m_duration = 0.0f;  ///< Seconds per pass at speed 1.
  int m_loops = 0;  ///< Repetitions after the first pass; negative: endless.
  Engine::AnimationCurve m_curve;  ///< Maps the time ratio 0..1 to the blend factor (or spline parameter); no keys evaluate to 0.
  float m_initialTime = 0.0f;  ///< Phase: the timer starts here.
  float m_timeOffset = 0.0f;  ///< Seconds carried into the next movement (the start offset at first).
  bool m_playAtStart = false;  ///< Play on the first frame.
  Engine::Ref<Spline> m_spline;  ///< The spline used.
  DirectionVector m_rotationDirectionVector = DirectionVector::UP;  ///< Axis used as up when facing along the spline.
  bool m_orientateToSplineDirection = false;  ///< Face along the spline while moving.
  Engine::Color m_directionColour{0.0f, 1.0f, 0.0f, 1.0f};  ///< Editor drawing colour.
  Engine::Ref<Engine::GameObject> m_MovementTransform;  ///< Object that moves; none: this one.

  /// Clears the settings a Pattern takes over (play at start, loops, offset, ping-pong).
  void YieldToPattern();

private:
  void Apply(float ratio);

  float m_timer = 0.0f;
  bool m_active = false;
  bool m_internalReversed = false;
  int m_currentLoops = 0;
  std::function<void(float)> m_callback;
  float m_speedMultiplier = 0.0f;
};

}  // namespace PlumekGameplay

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(PlumekGameplay::PatternMovement::TYPE, DELAY, ROTATION, SCALE, POSITION, SPLINE)
ENGINE_ENUM(PlumekGameplay::PatternMovement::DirectionVector, UP, DOWN, FORWARD, BACKWARD, LEFT, RIGHT)
