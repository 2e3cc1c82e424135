#pragma once
/// The aim marker's ring, laid flat on the belt where the line from the cannon through the marker
/// crosses the lane: the marker hangs in the air in front of the belt, and the ring shows the
/// player where on the belt the shots go.
///
/// On the ring's own object (not a child of the marker). Designer fields: "m_cannon", "m_marker"
/// ({"ref"} each), "m_laneZ" (world z of the lane's middle), "m_surfaceY" (world height of the
/// belt's top).

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

class AimRing : public Engine::Component {
public:
  Engine::Ref<Engine::GameObject> m_cannon;
  Engine::Ref<Engine::GameObject> m_marker;
  float m_laneZ = 0.0f;
  float m_surfaceY = 0.32f;

  static void DescribeFields(Engine::FieldList<AimRing>& f);

  /// Where the line from `cannon` through `marker` crosses the plane z = laneZ, at height
  /// surfaceY; the marker's own x and z when the line runs parallel to the plane.
  static glm::vec3 OnBelt(glm::vec3 cannon, glm::vec3 marker, float laneZ, float surfaceY);

  void OnLateUpdate() override;
};
