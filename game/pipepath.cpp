/*
 * Runs one routine per cube: it refuses or admits the cube, hangs it on a fresh carrier and moves
 * that carrier from point to point. The routines share only the time of the last admission.
 */
#include "game/pipepath.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

void Pipepath::DescribeFields(Engine::FieldList<Pipepath>& f) { f.Field("m_pathPoints", &Pipepath::m_pathPoints); }

void Pipepath::AddObject(Engine::GameObject* newObj) { StartRoutine(Path(newObj)); }

Engine::Routine Pipepath::Path(Engine::Ref<Engine::GameObject> obj) {
  const float now = static_cast<float>(Engine::Time::TimeSinceSceneLoad());
  // The stamp starts at 0, so cubes arriving within 0.2 seconds of the scene's load are refused as
  // well.
  if (now - m_timeStamp <= ADMISSION_INTERVAL) {
    if (obj) Engine::Destroy(obj.Get());
    co_return;
  }
  m_timeStamp = static_cast<float>(Engine::Time::TimeSinceSceneLoad());
  float timer = 0.0f;
  Engine::Ref<Engine::GameObject> carrier = Engine::World::Current().CreateObject("PipeCarrier");

  co_await Engine::NextFrame{};
  // A frame has passed since admission, so either object may have been destroyed.
  if (obj && carrier) {
    obj->GetTransform().SetParent(&carrier->GetTransform(), false);
    obj->GetTransform().SetLocalPosition({0.5f, Engine::Random::Range(-0.5f, 0.5f), 0.0f});
  }

  for (size_t i = 1; i < m_pathPoints.size(); ++i) {
    const glm::vec3 start = m_pathPoints[i - 1]->GetTransform().Position();
    const glm::vec3 end = m_pathPoints[i]->GetTransform().Position();
    const float duration = glm::distance(start, end) * SECONDS_PER_UNIT;
    // A segment of 4 units lasts 0.5 seconds. Two points at the same place give a duration of 0,
    // which skips the loop and with it the division by zero.
    while (timer < duration) {
      const float previous = timer;
      const float dt = Engine::Time::DeltaTime();
      timer += dt;
      // Uses the time before this frame's step, so the first segment begins exactly at its start
      // point.
      carrier->GetTransform().SetPosition(start + (end - start) * (previous / duration));
      carrier->GetTransform().Rotate({0.0f, glm::degrees(SPIN_RADIANS_PER_SECOND * dt), 0.0f});
      co_await Engine::NextFrame{};
    }
    // The time that overshot this segment counts toward the next, which begins part-way along.
    timer -= duration;
  }
  if (carrier) Engine::Destroy(carrier.Get());
}
