/*
 * Keeps idle copies in a queue: taking pops the front, returning pushes to the back. Handing out
 * is split in two, with Take finding or making a copy and Hand parenting and activating it. The
 * queue holds references that can go null, so entries are tested before use.
 */
#include "gameplay/utilities/pool.h"

#include "platform/scene/world.h"

namespace PlumekGameplay {

Pool::Pool(bool dynamicSize, const Engine::Ref<Engine::Component>& source, int initialSize, Engine::Transform* defaultParent)
    : m_source(source),
      m_dynamicSize(dynamicSize),
      m_defaultParent(defaultParent != nullptr ? &defaultParent->Owner() : nullptr) {
  for (int i = 0; i < initialSize; ++i) {
    Engine::Component* copy = MakeCopy(false);
    copy->GetGameObject().SetActive(false);
    m_elements.emplace_back(copy);
  }
}

// Null when no parent was given or it has since been destroyed; copies then go under no parent.
Engine::Transform* Pool::DefaultParent() const {
  Engine::GameObject* parent = m_defaultParent.Get();
  return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Engine::Component* Pool::MakeCopy(bool worldPositionStays) {
  const Engine::Component& source = m_source.Checked();
  const Engine::GameObject& original = source.GetGameObject();
  // The copy's component sits at the same place among its object's components as the source's.
  size_t index = 0;
  // The position identifies the right component even when the object carries several of the same
  // type: if the source is third, index is 2 and the copy's third component is returned.
  for (const auto& c : original.Components()) {
    if (c.get() == &source) break;
    ++index;
  }
  auto copy = Engine::World::Current().Instantiate(original);
  copy->SetName(original.Name());
  copy->GetTransform().SetParent(DefaultParent(), worldPositionStays);
  return copy->Components().at(index).get();
}

// Dead entries are dropped until a live one turns up, so IdleCount() may exceed what can really be
// handed out.
Engine::Component* Pool::Take(bool worldPositionStays) {
  while (!m_elements.empty()) {
    Engine::Ref<Engine::Component> oldest = m_elements.front();
    m_elements.pop_front();
    // A copy destroyed by someone else while idle is simply gone from the pool.
    if (oldest) return oldest.Get();
  }
  return m_dynamicSize ? MakeCopy(worldPositionStays) : nullptr;
}

void Pool::Hand(Engine::Component& element, Engine::Transform* newParent, bool worldPositionStays) {
  // Parented before activation, so the object is already in its place in the hierarchy when it
  // becomes active.
  element.GetTransform().SetParent(newParent != nullptr ? newParent : DefaultParent(), worldPositionStays);
  element.GetGameObject().SetActive(true);
}

void Pool::ReturnElement(const Engine::Ref<Engine::Component>& handle) {
  Engine::Component* component = handle.Get();
  if (component == nullptr) throw Engine::MissingReferenceError("pool element to return is none");
  component->GetTransform().SetParent(DefaultParent(), true);
  m_elements.emplace_back(component);
  component->GetGameObject().SetActive(false);
}

void Pool::Clear() {
  while (!m_elements.empty()) {
    // The reference is copied out before the pop, which destroys the queue's own entry.
    Engine::Ref<Engine::Component> oldest = m_elements.front();
    m_elements.pop_front();
    if (oldest) Engine::Destroy(oldest.Get());
  }
}

}  // namespace PlumekGameplay
