#include "gameplay/input/swipe_detector.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/input/input.h"
#include "platform/scene/time.h"

namespace {
constexpr float RAD_TO_DEG = 57.29578f;

float DegreesBetween(glm::vec2 a, glm::vec2 b) {
  // Rounding can put the dot product of two unit vectors a hair outside [-1, 1].
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, glm::dot(a, b)))) * RAD_TO_DEG;
}
}  // namespace

void SwipeDetector::OnUpdate() {
  const float now = static_cast<float>(Engine::Time::GameTime());
  if (Engine::Input::PointerWentDown()) {
    m_startPos = Engine::Input::PointerPosition();
    m_mouseDownTime = now;
  }
  if (!Engine::Input::PointerWentUp()) return;

  const glm::vec2 delta = Engine::Input::PointerPosition() - m_startPos;
  const float length = glm::length(delta);
  const float duration = now - m_mouseDownTime;
  // A press and release in one frame is 0 / 0, which is not faster than anything.
  if (!(length / duration > m_minSpeed)) return;
  if (!(length > m_minDist)) return;

  const glm::vec2 dir = delta / length;
  const float a = DegreesBetween(dir, {-1.0f, 0.0f});
  if (a < m_maxAngleDiff) {
    m_onSwipeLeft.Invoke(*this);
  } else if (180.0f - a < m_maxAngleDiff) {
    m_onSwipeRight.Invoke(*this);
  } else {
    const float b = DegreesBetween(dir, {0.0f, 1.0f});
    if (b < m_maxAngleDiff) {
      m_onSwipeUp.Invoke(*this);
    } else if (180.0f - b < m_maxAngleDiff) {
      m_onSwipeDown.Invoke(*this);
    }
  }
}
