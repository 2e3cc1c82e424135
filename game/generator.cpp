/*
 * Feeds the conveyor line from pools of copies, one pool per template. CreateInitial picks the
 * level record and lays the first row; StartGenerating then arms the timer that OnUpdate counts
 * down, and both obtain their objects through Generate. Objects leave by the opposite path:
 * ReturnLater notes a due time, and a routine at the end of each frame hands the due ones back to
 * their pools. CreateInitial has to run before StartGenerating or Generate, which read the record
 * it sets.
 */
#include "game/generator.h"

#include <algorithm>
#include <string>

#include "core/umbrella/plumek.h"
#include "game/conveyor_object.h"
#include "game/conveyor_pool.h"
#include "game/gameplay_events.h"
#include "game/level_manager.h"
#include "platform/render/material.h"
#include "platform/scene/counters.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

void Generator::DescribeFields(Engine::FieldList<Generator>& f) {
  f.Field("m_teleportPoint", &Generator::m_teleportPoint);
  f.Field("m_beam", &Generator::m_beam);
  f.Field("m_goldenBonus", &Generator::m_goldenBonus);
}

// Defined here, where ConveyorPool is a complete type: the header only declares it, and destroying
// the unique_ptr pools needs the full class.
Generator::Generator() = default;
Generator::~Generator() = default;

// The event belongs to the class and not to one component, so OnDestroyed has to remove this same
// handler, or the event would keep a handler of a generator that is gone.
void Generator::OnCreated() { UpgradeManager::Upgraded.Add(this, &Generator::UpgradeManager_Upgraded); }

void Generator::OnDestroyed() { UpgradeManager::Upgraded.Remove(this, &Generator::UpgradeManager_Upgraded); }

void Generator::OnEnabled() { m_returns = StartRoutine(ReturnAtEndOfFrames()); }

// Entries of m_returning stay while disabled; those that fell due meanwhile are handled at the
// first frame end after enabling.
void Generator::OnDisabled() { StopRoutine(m_returns); }

Engine::Routine Generator::ReturnAtEndOfFrames() {
  // As a delayed destruction would: after the frame was drawn.
  while (true) {
    co_await Engine::EndOfFrame{};
    ReturnDueObjects();
  }
}

void Generator::ReturnLater(ConveyorObject& object, float delaySeconds) {
  const double due = Engine::Time::GameTime() + static_cast<double>(std::max(0.0f, delaySeconds));
  for (Returning& r : m_returning)
    if (r.object.Get() == &object && r.life == object.Life()) {
      r.due = std::min(r.due, due);
      return;
    }
  m_returning.push_back({Engine::Ref<ConveyorObject>(&object), object.Life(), due});
}

void Generator::ReturnDueObjects() {
  if (m_returning.empty()) return;
  const double now = Engine::Time::GameTime();
  std::vector<Returning> due;
  // Due entries are moved to a list of their own first, so a ReturnLater made while objects retire
  // can grow m_returning without upsetting a loop over it.
  std::erase_if(m_returning, [&](const Returning& r) {
    // Drops requests whose object is gone or has begun another life since.
    if (!r.object || r.object->Life() != r.life) return true;
    if (r.due > now + 1e-9) return false;
    due.push_back(r);
    return true;
  });
  for (const Returning& r : due) {
    ConveyorObject& object = *r.object;
    for (const auto& pool : m_pools)
      if (pool->Holds(object)) {
        object.Retire();
        pool->Return(object);
        break;
      }
  }
}

// Pools are told apart by the template's address. Each lives behind its own unique_ptr, so the
// reference returned here holds when m_pools grows.
ConveyorPool& Generator::PoolFor(ConveyorObject& original) {
  for (const auto& pool : m_pools)
    if (pool->Original() == &original) return *pool;
  return *m_pools.emplace_back(std::make_unique<ConveyorPool>(original));
}

glm::vec3 Generator::TeleportPoint() const { return m_teleportPoint->GetTransform().Position(); }

void Generator::CreateInitial() {
  const int level = UpgradeManager::Instance()->GetLevel(UpgradeManager::UpgradeType::SIZE);
  Engine::Log::Debug(std::to_string(level));
  m_levelData = LevelManager::Instance()->GetCurrentLevelData(level);

  const glm::vec3 step(m_levelData->objectSpacing, 0.0f, 0.0f);
  const glm::vec3 origin = GetTransform().Position();
  const float room = origin.x - m_beam->GetTransform().Position().x - BEAM_MARGIN;
  if (room <= 0.0f) return;
  for (int i = 0; i < MAX_INITIAL_OBJECTS; ++i) {
    Generate(origin - step * static_cast<float>(i));
    // Tested after the spawn, so the last object reaches or passes the margin. Generator at x =
    // 10, beam at 0: room is 8, and a spacing of 4 puts objects at 10, 6 and 2.
    if (step.x * static_cast<float>(i) >= room) break;
  }
}

void Generator::StartGenerating() {
  m_index = 0;
  m_generate = true;
  // The interval is copied here, which is why a later record changes the objects at once but not
  // the pace.
  m_delay = m_timer = m_levelData->objectSpacing;
}

void Generator::StopGenerating() { m_generate = false; }

void Generator::OnUpdate() {
  // Runs before the m_generate test, so idle copies are restored while the stream is stopped too.
  // The pools share one budget, earlier pools first.
  int budget = RESTORED_PER_FRAME;
  for (const auto& pool : m_pools)
    if (budget > 0) budget -= pool->Restore(budget);
  if (!m_generate) return;
  m_timer -= Engine::Time::DeltaTime();
  if (m_timer >= 0.0f) return;
  Engine::Ref<ConveyorObject> spawned = Generate(GetTransform().Position());
  spawned->Move();
  if (m_counter >= GOLD_NUMBER) {
    m_counter = 0;
    spawned->ChangeToBonus(m_goldenBonus);
    spawned->ShineModel(m_goldenBonus);
    spawned->SetAsGold();
    Engine::Counters::Add("golden_spawned");
    Plumek::TriggerHaptics(PlumekHaptics::Haptics::HapticType::LIGHT);
  }
  // The overshoot is dropped: the real interval is the delay stretched to the next whole frame.
  m_timer = m_delay;
  // Also runs after the golden reset, which leaves the counter at 1 and not 0: golden spawns are
  // the 10th, 19th, 28th. The first row is not counted.
  m_counter += 1;
}

Engine::Ref<ConveyorObject> Generator::Generate(glm::vec3 position) {
  const std::vector<Engine::Ref<ConveyorObject>>& queue = m_levelData->objectQueue;
  if (queue.empty()) throw Engine::IndexError("the level record's objectQueue is empty");
  // Wraps before reading, not after advancing, because an upgrade may have brought a shorter
  // queue: index 5 in a queue of 3 becomes 0.
  if (m_index >= static_cast<int>(queue.size())) m_index = 0;
  ConveyorObject& original = *queue[static_cast<size_t>(m_index)];
  ConveyorObject& copy = PoolFor(original).Take(position, original.GetTransform().Rotation());
  copy.SetHome(Engine::Ref<Generator>(this));
  m_index += 1;
  Engine::Counters::Add("objects_spawned");
  return Engine::Ref<ConveyorObject>(&copy);
}

void Generator::Clean() { GameplayEvents::SendItsCleaningTimeBoysEvent(); }

void Generator::UpgradeManager_Upgraded(UpgradeManager::UpgradeType upgradeType, int level) {
  if (upgradeType != UpgradeManager::UpgradeType::SIZE) return;
  m_levelData = LevelManager::Instance()->GetCurrentLevelData(level);
  // Copies of templates the new record does not spawn are not kept.
  for (const auto& pool : m_pools) {
    bool queued = false;
    for (const Engine::Ref<ConveyorObject>& t : m_levelData->objectQueue) queued = queued || t.Get() == pool->Original();
    // True only when the pool's state has to change, so SetDraining is not called again with the
    // value it already has. A template that is queued again stops draining.
    if (queued != !pool->Draining()) pool->SetDraining(!queued);
  }
}
