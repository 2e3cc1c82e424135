/*
 * Moves its own object on each late update to the spot computed by OnBelt from the current cannon
 * and marker positions.
 */
#include "game/aim_ring.h"

#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

void AimRing::DescribeFields(Engine::FieldList<AimRing>& f) {
  f.Field("m_cannon", &AimRing::m_cannon);
  f.Field("m_marker", &AimRing::m_marker);
  f.Field("m_laneZ", &AimRing::m_laneZ);
  f.Field("m_surfaceY", &AimRing::m_surfaceY);
}

glm::vec3 AimRing::OnBelt(glm::vec3 cannon, glm::vec3 marker, float laneZ, float surfaceY) {
  const float dz = marker.z - cannon.z;
  if (std::abs(dz) < 1e-5f) return {marker.x, surfaceY, laneZ};
  // t may exceed 1: with the cannon at z 0, marker at z 2 and lane at z 6, t is 3, tripling the
  // marker's x offset.
  const float t = (laneZ - cannon.z) / dz;
  return {cannon.x + (marker.x - cannon.x) * t, surfaceY, laneZ};
}

void AimRing::OnLateUpdate() {
  GetTransform().SetPosition(
      OnBelt(m_cannon->GetTransform().Position(), m_marker->GetTransform().Position(), m_laneZ, m_surfaceY));
}
