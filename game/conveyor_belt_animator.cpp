/*
 * Scrolls a material's texture after the game-started event: the handler only sets a flag, and
 * each update then advances the offset and writes it to the material.
 */
#include "game/conveyor_belt_animator.h"

#include "game/gameplay_events.h"
#include "platform/render/material.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

void ConveyorBeltAnimator::DescribeFields(Engine::FieldList<ConveyorBeltAnimator>& f) {
  f.Field("material", &ConveyorBeltAnimator::material);
}

void ConveyorBeltAnimator::OnCreated() {
  GameplayEvents::GameStarted.Add(this, &ConveyorBeltAnimator::GameplayEvents_GameStarted);
}

void ConveyorBeltAnimator::OnDestroyed() {
  // Mirrors the registration in OnCreated with the same object and handler.
  GameplayEvents::GameStarted.Remove(this, &ConveyorBeltAnimator::GameplayEvents_GameStarted);
}

void ConveyorBeltAnimator::GameplayEvents_GameStarted() { m_move = true; }

void ConveyorBeltAnimator::OnUpdate() {
  if (!m_move) return;
  // Scaling by frame time keeps the speed independent of frame rate: half a second adds 0.175.
  position += Engine::Time::DeltaTime() * m_speed;
  if (!material) throw Engine::MissingReferenceError("belt without its material on " + GetGameObject().Name());
  material->SetTextureOffset(Engine::Material::MAIN_TEXTURE, {0.0f, position});
}
