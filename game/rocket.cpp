/*
 * Moves a rocket along a curve from its launch point to a moving aim point and bursts it there.
 * Fly records the target, its Life() and the offset from its root to its cubes' mean position.
 * Each OnUpdate re-reads the aim and places the rocket, until the flight time is used up and Blast
 * ends it. Target and Aim are shared by flight and burst, so both follow the same point.
 */
#include "game/rocket.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/conveyor_object.h"
#include "game/cube.h"
#include "gameplay/effects/particles.h"
#include "platform/scene/counters.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

void Rocket::DescribeFields(Engine::FieldList<Rocket>& f) {
  f.Field("m_flightSeconds", &Rocket::m_flightSeconds);
  f.Field("m_arcHeight", &Rocket::m_arcHeight);
  f.Field("m_blastForce", &Rocket::m_blastForce);
}

void Rocket::Fly(Engine::Ref<ConveyorObject> target, Engine::Ref<PlumekGameplay::Particles> trail) {
  m_targetObject = target;
  m_targetLife = target ? target->Life() : 0;
  m_trail = trail;
  m_start = GetTransform().Position();
  m_age = 0.0f;
  m_flying = true;
  m_centreOffset = glm::vec3(0.0f);
  if (!target) return;
  const std::vector<Engine::Ref<Cube>> cubes = target->RidingCubes();
  glm::vec3 sum(0.0f);
  for (const Engine::Ref<Cube>& cube : cubes) sum += cube->GetTransform().Position();
  const glm::vec3 root = target->GetTransform().Position();
  // The mean cube position relative to the root: cubes at x 1 and 3 with the root at x 1 give an
  // offset of 1. With no cubes the rocket aims at the root, which also avoids dividing by zero.
  m_centreOffset = cubes.empty() ? glm::vec3(0.0f) : sum / static_cast<float>(cubes.size()) - root;
  m_lastAim = root + m_centreOffset;
}

// A changed Life() counts as no target even if the object still exists, so a later use of the same
// object is not hit.
ConveyorObject* Rocket::Target() const {
  ConveyorObject* target = m_targetObject.Get();
  return target != nullptr && target->Life() == m_targetLife ? target : nullptr;
}

glm::vec3 Rocket::Aim() const {
  const ConveyorObject* target = Target();
  return target != nullptr ? target->GetTransform().Position() + m_centreOffset : m_lastAim;
}

void Rocket::OnUpdate() {
  if (!m_flying) return;
  m_age += Engine::Time::DeltaTime();
  // Saved each frame, so a target lost in mid-flight leaves its last known point to fly to.
  m_lastAim = Aim();
  // A flight time of 0 or less gives 1 at once, so the rocket bursts on its first update.
  const float k = m_flightSeconds > 0.0f ? std::min(1.0f, m_age / m_flightSeconds) : 1.0f;
  if (k >= 1.0f) {
    Blast();
    return;
  }
  // A quadratic arc whose middle point rises above the straight line; it bends toward the
  // target as the target rides on.
  const glm::vec3 control = (m_start + m_lastAim) * 0.5f + glm::vec3(0.0f, 2.0f * m_arcHeight, 0.0f);
  const float u = 1.0f - k;
  // At k = 0.5 the control point weighs one half, hence its doubled height: an m_arcHeight of 2
  // raises it by 4 and the curve's middle by 2.
  const glm::vec3 position = u * u * m_start + 2.0f * u * k * control + k * k * m_lastAim;
  const glm::vec3 heading = 2.0f * u * (control - m_start) + 2.0f * k * (m_lastAim - control);
  GetTransform().SetPosition(position);
  // The heading is the curve's derivative; when it is almost zero there is no direction to face,
  // so the old rotation stays.
  if (glm::length(heading) > 1e-4f) GetTransform().LookAt(position + heading, {0.0f, 1.0f, 0.0f});
  if (m_trail) {
    PlumekGameplay::Particles::Burst smoke;
    smoke.count = 2;
    smoke.colour = {1.0f, 0.75f, 0.35f, 0.9f};
    smoke.speed = 0.6f;
    smoke.gravity = -0.5f;
    smoke.startSize = 0.22f;
    smoke.endSize = 0.05f;
    smoke.lifetime = 0.35f;
    m_trail->Emit(position, smoke);
  }
}

int Rocket::Blast() {
  if (!m_flying) return 0;
  // Cleared before cubes are knocked and Blasted is raised, so a nested call returns 0 instead of
  // bursting twice.
  m_flying = false;
  const glm::vec3 centre = Aim();
  int knocked = 0;
  if (ConveyorObject* target = Target()) {
    for (const Engine::Ref<Cube>& cube : target->RidingCubes()) {
      glm::vec3 out = cube->GetTransform().Position() - centre + glm::vec3(0.0f, 0.25f, 0.0f);
      // A cube whose push direction is almost zero goes straight up, since such a vector cannot be
      // normalised reliably.
      out = glm::length(out) > 1e-4f ? glm::normalize(out) : glm::vec3(0.0f, 1.0f, 0.0f);
      if (cube->KnockLoose(out * m_blastForce)) ++knocked;
    }
  }
  Engine::Counters::Add("rocket_blasts");
  Blasted.Raise(centre, knocked);
  Engine::Destroy(&GetGameObject());
  return knocked;
}
