#include "platform/scene/object.h"

namespace Engine {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used: index 0 means none
  std::vector<uint32_t> free;
  size_t live = 0;
};
SlotTable& Table() {
  static SlotTable s_table;
  return s_table;
}
}  // namespace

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
  ++slot.generation;
  table.free.push_back(m_slot);
  --table.live;
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
  auto& table = Table();
  if (index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace Engine
