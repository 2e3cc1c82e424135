#pragma once
/// Recognises a quick straight stroke of the primary pointer and fires one of four designer-bound
/// actions by its direction, judged at the release:
///
///   "m_onSwipeLeft": [{"target": {"ref": "menu"}, "component": "Carousel", "method": "Next"}]
///
/// A stroke counts when it is longer than m_minDist pixels and faster than m_minSpeed pixels per
/// second, and lies within m_maxAngleDiff degrees of an axis. The horizontal axis is tested first,
/// so with a limit above 45 degrees a diagonal stroke counts as horizontal. At most one action
/// fires per release.

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/bound_event.h"

class SwipeDetector : public Engine::Component {
public:
  float m_maxAngleDiff = 45.0f;   ///< Largest angle to an axis, in degrees.
  float m_minDist = 60.0f;        ///< Shortest stroke, in pixels.
  float m_minSpeed = 1500.0f;     ///< Slowest stroke, in pixels per second.
  Engine::BoundEvent m_onSwipeUp;     ///< Fired for an upward stroke.
  Engine::BoundEvent m_onSwipeDown;   ///< Fired for a downward stroke.
  Engine::BoundEvent m_onSwipeLeft;   ///< Fired for a leftward stroke.
  Engine::BoundEvent m_onSwipeRight;  ///< Fired for a rightward stroke.

  static void DescribeFields(Engine::FieldList<SwipeDetector>& f) {
    f.Field("m_maxAngleDiff", &SwipeDetector::m_maxAngleDiff);
    f.Field("m_minDist", &SwipeDetector::m_minDist);
    f.Field("m_minSpeed", &SwipeDetector::m_minSpeed);
    f.Field("m_onSwipeUp", &SwipeDetector::m_onSwipeUp);
    f.Field("m_onSwipeDown", &SwipeDetector::m_onSwipeDown);
    f.Field("m_onSwipeLeft", &SwipeDetector::m_onSwipeLeft);
    f.Field("m_onSwipeRight", &SwipeDetector::m_onSwipeRight);
  }

  /// Where the current stroke began, in pixels; (0, 0) before the first press.
  glm::vec2 StartPosition() const { return m_startPos; }

  /// Records a press; judges a release.
  void OnUpdate() override;

private:
  glm::vec2 m_startPos{0.0f};
  float m_mouseDownTime = 0.0f;  // game seconds
};
