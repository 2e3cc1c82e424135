#pragma once
/// Places copies of a template along a Spline on the first frame: copy i at t = i / m_density for
/// every i below m_density (the end t = 1 never gets one), optionally turned along the spline.

#include "gameplay/spline/spline.h"
#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/scene/transform.h"

namespace PlumekGameplay {

class SplinePlacer : public Engine::Component {
public:
  /// Which axis of the placer's transform is the up direction when a copy is turned.
  enum class DirectionVector : int32_t { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };

  static void DescribeFields(Engine::FieldList<SplinePlacer>& f);
  void OnFirstFrame() override;

  /// The copies made on the first frame, in order of t.
  const std::vector<Engine::Ref<Engine::GameObject>>& Placed() const { return m_placed; }

  // Designer data.
  Engine::Ref<Spline> m_spline;  ///< The spline used.
  float m_density = 3.0f;  ///< Number of copies; the parameter step is 1 / density.
  Engine::Ref<Engine::GameObject> m_objectToSpawn;  ///< Template placed along the spline.
  bool m_faceDirection = false;  ///< Turn each copy along the spline.
  DirectionVector m_rotationDirection = DirectionVector::UP;  ///< Axis of the placer used as up when turning copies.

private:
  std::vector<Engine::Ref<Engine::GameObject>> m_placed;
};

/// The axis of `transform` a direction setting names (LEFT is -right, DOWN -up, BACKWARD -forward).
template <class Direction>
glm::vec3 AxisOf(const Engine::Transform& transform, Direction direction) {
  switch (static_cast<int>(direction)) {
    case 1: return -transform.Up();
    case 2: return transform.Forward();
    case 3: return -transform.Forward();
    case 4: return -transform.Right();
    case 5: return transform.Right();
    default: return transform.Up();
  }
}

}  // namespace PlumekGameplay

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(PlumekGameplay::SplinePlacer::DirectionVector, UP, DOWN, FORWARD, BACKWARD, LEFT, RIGHT)
