/*
 * Picks a target, creates a rocket at the cannon's muzzle and hands it the target and the smoke
 * particles. Launch measures distance from the aim marker, not from the cannon, and from then on
 * the rocket steers itself. The sound comes last and is optional.
 */
#include "game/rocket_launcher.h"

#include <limits>

#include <glm/geometric.hpp>

#include "audio/audio_sound_list.h"
#include "core/umbrella/plumek.h"
#include "core/umbrella/umbrella.h"
#include "game/conveyor_object.h"
#include "game/rocket.h"
#include "gameplay/effects/particles.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

void RocketLauncher::DescribeFields(Engine::FieldList<RocketLauncher>& f) {
  f.Field("m_aim", &RocketLauncher::m_aim);
  f.Field("m_rocket", &RocketLauncher::m_rocket);
  f.Field("m_muzzle", &RocketLauncher::m_muzzle);
  f.Field("m_trail", &RocketLauncher::m_trail);
}

Engine::Ref<ConveyorObject> RocketLauncher::NearestTarget(glm::vec3 point) {
  Engine::Ref<ConveyorObject> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& object : Engine::World::Current().FindAllActive<ConveyorObject>()) {
    // Objects already being destroyed or without riding cubes are passed over, as a burst there
    // would have nothing to knock loose.
    if (!object->IsConverted() || object->GetGameObject().IsBeingDestroyed() || object->RidingCubes().empty())
      continue;
    const float d = glm::distance(object->GetTransform().Position(), point);
    // The strict comparison keeps the object found first when two are equally far away.
    if (d < bestDistance) {
      bestDistance = d;
      best = object;
    }
  }
  return best;
}

Engine::Ref<Rocket> RocketLauncher::Launch() {
  Engine::Ref<ConveyorObject> target = NearestTarget(m_aim->GetTransform().Position());
  // Leaving here means no rocket is created and no sound plays.
  if (!target) return {};
  const glm::vec3 from = GetTransform().TransformPoint(m_muzzle);
  Engine::Ref<Rocket> rocket =
      Engine::World::Current().Instantiate<Rocket>(m_rocket->GetGameObject(), from, GetTransform().Rotation());
  // Fly takes the rocket's current position as the start of its arc, so the rocket must already
  // stand at the muzzle.
  rocket->Fly(target, m_trail);
  PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
  if (audio != nullptr && audio->AudioSoundList() != nullptr)
    Plumek::PlaySFX(audio->AudioSoundList()->Rocket, 0, true, false, {}, 2, 1.0f);
  return rocket;
}
