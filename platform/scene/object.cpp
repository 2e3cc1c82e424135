/*
 * Gives each object a slot in the shared table, reusing freed slots first, and releases it once,
 * on MarkDestroyed or in the destructor.
 */
#include "platform/scene/object.h"

namespace Engine {

using ObjectDetail::Slot;
using ObjectDetail::Table;

Object::Object() {
  auto& table = Table();
  if (!table.free.empty()) {
    m_slot = table.free.back();
    table.free.pop_back();
  } else {
    m_slot = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  Slot& slot = table.slots[m_slot];
  slot.object = this;
  m_generation = slot.generation;
  ++table.live;
}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
  if (!m_alive) return;
  m_alive = false;
  auto& table = Table();
  Slot& slot = table.slots[m_slot];
  slot.object = nullptr;
  // A handle to slot 5, generation 1 stops matching here: the slot is now at 2, even when a new
  // object takes it.
  ++slot.generation;
  table.free.push_back(m_slot);
  --table.live;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace Engine
