#include "game/cube.h"

#include <cstdint>

#include "game/conveyor_object.h"
#include "game/game_manager.h"
#include "game/hit_sound.h"
#include "game/pipepath.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/cube_form_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/counters.h"
#include "platform/scene/transform.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace {
int LayerNamed(const char* name) {
  int layer = Engine::LayerMask::NameToLayer(name);
  if (layer < 0) throw Engine::KeyError(std::string("no physics layer \"") + name + "\"");
  return layer;
}
// Doubling wraps like the 32-bit integers it stands for, instead of overflowing.
int Doubled(int value) { return static_cast<int>(static_cast<uint32_t>(value) * 2u); }
}  // namespace

void Cube::DescribeFields(Engine::FieldList<Cube>& f) { f.Field("m_parent", &Cube::m_parent); }

void Cube::OnCreated() {
  // A knocked cube flies less than its own size in a step and ends in the floor's deep trigger,
  // so it needs no sweep along its path: with hundreds flying, the sweeps were a fifth of the
  // physics step.
  Body().SetContinuousCollisions(false);
  m_value = m_parent->ValuePerCube();
  // A cube hidden in its object's cube form may be created after the object was made golden;
  // it still pays the doubled value then.
  if (m_golden) m_value = Doubled(m_value);
}

void Cube::ResetForReuse() {
  m_hitted = false;
  m_golden = false;
  m_value = m_parent ? m_parent->ValuePerCube() : 0;
}

void Cube::SetAsGold() {
  m_golden = true;
  m_value = Doubled(m_value);
}

Engine::Rigidbody& Cube::Body() {
  if (!m_rb) m_rb = GetComponent<Engine::Rigidbody>();
  return *m_rb;
}

void Cube::OnContactBegun(const Engine::Contact& contact) {
  if (m_hitted || !contact.otherObject->CompareTag(BULLET_TAG)) return;
  KnockLoose();
}

void Cube::SetPhysical(bool physical) {
  if (!m_collidersFound) {
    for (const auto& collider : GetGameObject().GetComponents<Engine::Collider>()) m_colliders.emplace_back(collider);
    m_collidersFound = true;
  }
  for (const Engine::Ref<Engine::Collider>& collider : m_colliders)
    if (collider) collider->SetEnabled(physical);
  Body().SetEnabled(physical);
}

bool Cube::KnockLoose(glm::vec3 extraForce) {
  if (m_hitted) return false;
  // Knocked (by a rocket) before it joined the physics: it joins now, to fly.
  SetPhysical(true);
  Engine::Rigidbody& rb = Body();
  rb.SetKinematic(false);
  m_hitted = true;
  rb.AddForce(glm::vec3(0.0f, 1.0f, 0.5f) * HIT_FORCE + extraForce, Engine::ForceMode::FORCE);
  rb.AddTorque(Engine::Random::OnUnitSphere(), Engine::ForceMode::FORCE);
  GetGameObject().SetLayer(LayerNamed(FREE_CUBE_LAYER));
  // Out of its object's drawn surface in this frame: from now on it is a box of its own.
  if (const Engine::Transform* holder = GetTransform().Parent())
    if (auto form = holder->Owner().GetComponent<Engine::CubeFormRenderer>())
      if (auto renderer = GetComponent<Engine::MeshRenderer>()) form->Release(*renderer);
  Engine::Counters::Add("cubes_knocked");
  PlumekGameplay::SimpleBank::Instance()->AddMoney(m_value);
  if (auto renderer = GetComponent<Engine::MeshRenderer>()) {
    const glm::vec4 tint = renderer->GetColor();
    renderer->SetColor({glm::vec3(tint) * KNOCKED_BRIGHTNESS, tint.a});
  }
  HitSound::Play();
  Knocked.Raise(*this);
  return true;
}

void Cube::PipeIt() {
  Body().SetKinematic(true);
  GetGameObject().SetLayer(LayerNamed(PIPED_LAYER));
  Engine::Counters::Add("cubes_piped");
  GameManager::Instance()->PipePath()->AddObject(&GetGameObject());
  GetTransform().SetParent(nullptr, true);
  SetEnabled(false);
}
