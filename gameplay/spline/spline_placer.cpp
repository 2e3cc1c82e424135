/*
 * Spawns copies of a template along a spline once and records them in m_placed. Both references
 * are checked before the loop, so a missing one logs an error and spawns nothing. Nothing here
 * moves the copies afterwards if the spline changes.
 */
#include "gameplay/spline/spline_placer.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace PlumekGameplay {

void SplinePlacer::DescribeFields(Engine::FieldList<SplinePlacer>& f) {
  f.Field("m_spline", &SplinePlacer::m_spline);
  f.Field("m_density", &SplinePlacer::m_density);
  f.Field("m_objectToSpawn", &SplinePlacer::m_objectToSpawn);
  f.Field("m_faceDirection", &SplinePlacer::m_faceDirection);
  f.Field("m_rotationDirection", &SplinePlacer::m_rotationDirection);
}

void SplinePlacer::OnFirstFrame() {
  if (!m_spline) {
    Engine::Log::Error("Spline is null", &GetGameObject());
    return;
  }
  if (!m_objectToSpawn) {
    Engine::Log::Error("Object to spawn on spline is null", &GetGameObject());
    return;
  }
  const float density = m_density;
  const float step = 1.0f / density;
  float t = 0.0f;
  // A density of 4 gives t = 0, 0.25, 0.5 and 0.75; 2.5 gives three copies, at 0, 0.4 and 0.8.
  // Zero or a negative density gives none.
  for (int i = 0; static_cast<float>(i) < density; ++i) {
    glm::vec3 position = m_spline->GetPoint(t);
    auto copy = Engine::World::Current().Instantiate(
        *m_objectToSpawn, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform());
    if (m_faceDirection) {
      glm::vec3 up = AxisOf(GetTransform(), m_rotationDirection);
      copy->GetTransform().LookAt(GetTransform().LocalPosition() + m_spline->GetVelocity(t), up);
    }
    m_placed.push_back(copy);
    t += step;
  }
}

}  // namespace PlumekGameplay
