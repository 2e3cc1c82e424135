#pragma once
/// The pipe that carries collected cubes away. It admits at most one cube per 0.2 seconds (the
/// others are destroyed at once) and moves each admitted cube on its own carrier along the route
/// of points at 8 units per second, swirling at 15 radians per second, until it vanishes at the
/// last point.
///
/// Designer field: "m_pathPoints", the route's points in travel order ({"ref": id} each); their
/// world positions are read when a cube reaches them. Fewer than two points: a cube vanishes one
/// frame after admission.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

class Pipepath : public Engine::Component {
public:
  /// Seconds after one admission during which a further cube is refused (and destroyed).
  static constexpr float ADMISSION_INTERVAL = 0.2f;
  /// Seconds of travel per world unit: the carrier moves 8 units per second.
  static constexpr float SECONDS_PER_UNIT = 0.125f;
  /// The carrier's spin about its own up axis, radians per second.
  static constexpr float SPIN_RADIANS_PER_SECOND = 15.0f;

  /// Starts the routine Path(newObj); its first step (admission or refusal) runs before this returns.
  void AddObject(Engine::GameObject* newObj);
  /// Admits `obj` (or destroys it when the last admission was 0.2 s ago or less) and carries it.
  Engine::Routine Path(Engine::Ref<Engine::GameObject> obj);

  /// Seconds since the scene was loaded at the last admission (0 before any).
  float TimeStamp() const { return m_timeStamp; }

  static void DescribeFields(Engine::FieldList<Pipepath>& f);

  std::vector<Engine::Ref<Engine::GameObject>> m_pathPoints;  ///< The route, in travel order.

private:
  float m_timeStamp = 0.0f;
};
