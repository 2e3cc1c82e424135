/*
 * Drives one conveyor item through its life: it stands as a smooth model, rides forward, swaps to
 * its cube form, then rides back until it is removed. Global events and trigger volumes only set
 * flags or start steps; OnUpdate does the moving from m_move and m_voxelized. The swap runs from
 * the trigger through the animator to PrintEvent, then FinishedAnim, then JoinPhysics. Begin must
 * run before any of this, and a pooled copy passes through Retire and ResetForReuse before Begin
 * runs on it again.
 */
#include "game/conveyor_object.h"

#include "game/cube.h"
#include "game/game_manager.h"
#include "game/gameplay_events.h"
#include "game/generator.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/cube_form_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/counters.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

void ConveyorObject::DescribeFields(Engine::FieldList<ConveyorObject>& f) {
  f.Field("m_3dObject", &ConveyorObject::m_3dObject);
  f.Field("m_voxelObject", &ConveyorObject::m_voxelObject);
  f.Field("m_valuePerCube", &ConveyorObject::m_valuePerCube);
  f.Field("m_cubes", &ConveyorObject::m_cubes);
}

void ConveyorObject::OnCreated() { Begin(); }

void ConveyorObject::Begin() {
  m_move = false;
  m_popPosition = GameManager::Instance()->GetGenerator()->TeleportPoint();
  // Begin runs again each time the pool hands the copy out; the flag keeps the handlers from being
  // added twice, and Retire clears it so that the next life subscribes anew.
  if (!m_listening) {
    GameplayEvents::ItsCleaningTime.Add(this, &ConveyorObject::GameplayEvents_ItsCleaningTimeBoys);
    GameplayEvents::GameStarted.Add(this, &ConveyorObject::GameplayEvents_GameStarted);
    m_listening = true;
  }
  ShowModel();
  // The riding cubes draw as the form's outer surface; each knocked cube leaves it.
  if (!m_voxelObject->GetComponent<Engine::CubeFormRenderer>()) m_voxelObject->AddComponent<Engine::CubeFormRenderer>();
  // Looked up on every Begin because PrintEvent destroys the animator and the pool adds another to
  // the restored copy.
  m_animator = GetComponent<Engine::Animator>();
}

void ConveyorObject::ShowModel() {
  m_voxelObject->SetActive(false);
  m_3dObject->SetActive(true);
}

void ConveyorObject::OnDestroyed() {
  // A pooled object is counted in Retire instead, so its destruction adds nothing here.
  if (!m_home) Engine::Counters::Add("objects_removed");
  GameplayEvents::ItsCleaningTime.Remove(this, &ConveyorObject::GameplayEvents_ItsCleaningTimeBoys);
  GameplayEvents::GameStarted.Remove(this, &ConveyorObject::GameplayEvents_GameStarted);
}

void ConveyorObject::Remove(float delaySeconds) {
  // The handle is null when no pool made the object or its generator is gone; then it is
  // destroyed.
  if (Generator* home = m_home.Get())
    home->ReturnLater(*this, delaySeconds);
  else
    Engine::Destroy(&GetGameObject(), delaySeconds);
}

void ConveyorObject::Retire() {
  Engine::Counters::Add("objects_removed");
  GameplayEvents::ItsCleaningTime.Remove(this, &ConveyorObject::GameplayEvents_ItsCleaningTimeBoys);
  GameplayEvents::GameStarted.Remove(this, &ConveyorObject::GameplayEvents_GameStarted);
  m_listening = false;
  // Raised before the event, so handlers of Retired already read the new Life.
  ++m_life;
  Retired.Raise(*this);
}

// Leaves m_home, m_life and m_listening alone, since they outlast a single life. Other private
// state added to the class needs a line here, or it carries over into the next use.
void ConveyorObject::ResetForReuse() {
  m_animator = nullptr;
  m_animationPlayed = false;
  m_golden = false;
  m_voxelized = false;
  m_converted = false;
  m_move = false;
  m_speed = 1.0f;
  m_popPosition = glm::vec3(0.0f);
}

void ConveyorObject::OnUpdate() {
  if (!m_move) return;
  // At speed 1 and a frame of 0.02 s the step is -0.02 in x before the teleport and +0.02 after
  // it.
  const float direction = m_voxelized ? 1.0f : -1.0f;
  GetTransform().Translate({direction * Engine::Time::DeltaTime() * m_speed, 0.0f, 0.0f}, true);
}

void ConveyorObject::OnTriggerEntered(Engine::Collider& other) {
  const Engine::GameObject& volume = other.GetGameObject();
  if (volume.CompareTag(CONVERSOR_TAG)) {
    // Entering a converter again must stop here: after PrintEvent the animator is gone and
    // m_animator can't be used.
    if (m_animationPlayed) return;
    m_animationPlayed = true;
    m_animator->SetTrigger(PLAY_TRIGGER);
  } else if (volume.CompareTag(TELEPORT_TAG)) {
    Teleport();
  }
}

void ConveyorObject::Move() { m_move = true; }

void ConveyorObject::SetSpeed(float speed) { m_speed = speed; }

// Not repeatable within one life: each call doubles the cubes' values again, so 5 becomes 10, then
// 20.
void ConveyorObject::SetAsGold() {
  m_golden = true;
  for (const Engine::Ref<Cube>& cube : m_cubes) cube->SetAsGold();
  MadeGolden.Raise(*this);
}

void ConveyorObject::ShineModel(std::shared_ptr<Engine::Material> material) {
  for (const auto& renderer : m_3dObject->GetComponentsInChildren<Engine::MeshRenderer>(true))
    renderer->SetMaterial(material);
}

std::vector<Engine::Ref<Cube>> ConveyorObject::RidingCubes() const {
  std::vector<Engine::Ref<Cube>> riding;
  for (const Engine::Ref<Cube>& cube : m_cubes)
    if (cube && !cube->Hitted() && cube->IsActiveAndEnabled()) riding.push_back(cube);
  return riding;
}

void ConveyorObject::ChangeToBonus(std::shared_ptr<Engine::Material> goldenBonus) {
  for (const auto& renderer : m_voxelObject->GetComponentsInChildren<Engine::MeshRenderer>(true))
    renderer->SetMaterial(goldenBonus);
}

void ConveyorObject::Teleport() {
  const glm::vec3 target{m_popPosition.x, RETURN_HEIGHT, m_popPosition.z};
  // Through the body, the jump is a teleport: written to the transform, the physics would follow it
  // as one step of enormous speed and fling every loose cube the object sweeps through.
  if (auto body = GetComponent<Engine::Rigidbody>())
    body->SetPosition(target);
  else
    GetTransform().SetPosition(target);
  m_voxelized = true;
  Remove(RETURN_LIFETIME);
}

void ConveyorObject::PrintEvent(const std::string&) {
  // The call comes from inside the animator's own advance, so it goes at the end of the frame.
  Engine::Destroy(&*m_animator);
  StartRoutine(FinishedAnim());
}

Engine::Routine ConveyorObject::FinishedAnim() {
  co_await Engine::EndOfFrame{};
  m_3dObject->SetActive(false);
  // Shown at once, the cubes join the physics over the next frames: while the form is hidden,
  // keeping their bodies out costs nothing.
  for (const Engine::Ref<Cube>& cube : m_cubes)
    if (cube && !cube->Hitted() && cube->GetTransform().Parent() == &m_voxelObject->GetTransform())
      cube->SetPhysical(false);
  // Activated only after the loop above has switched the bodies off; the other way round, all of
  // them would enter the physics in one frame.
  m_voxelObject->SetActive(true);
  m_converted = true;
  Engine::Counters::Add("objects_converted");
  StartRoutine(JoinPhysics());
  Converted.Raise(*this);
}

// `next` survives the waits, so each frame resumes where the last stopped: 150 riding cubes join
// as 64, 64 and 22 over three frames.
Engine::Routine ConveyorObject::JoinPhysics() {
  size_t next = 0;
  while (true) {
    for (int joined = 0; next < m_cubes.size() && joined < CUBES_JOINING_PER_FRAME; ++next) {
      Cube* cube = m_cubes[next].Get();
      // Cubes lost, knocked or moved elsewhere since the swap are passed over without using up the
      // frame's share; a knocked one was made physical by KnockLoose.
      if (cube == nullptr || cube->Hitted() || cube->GetTransform().Parent() != &m_voxelObject->GetTransform()) continue;
      cube->SetPhysical(true);
      ++joined;
    }
    if (next == m_cubes.size()) co_return;
    co_await Engine::NextFrame{};
  }
}

void ConveyorObject::GameplayEvents_GameStarted() { m_move = true; }

void ConveyorObject::GameplayEvents_ItsCleaningTimeBoys() { Remove(); }
