#pragma once
/// A pool of reusable copies of one component's scene object (first in, first out).
///
///   PlumekGameplay::Pool pool(true, bulletTemplate, 8, &holder->GetTransform());
///   Engine::Ref<Bullet> b = pool.GetElement<Bullet>();  // active, under the default parent (null when a
///                                                        // fixed-size pool is empty)
///   pool.ReturnElement(b);                               // back under the default parent, inactive
///
/// The pool owns the idle copies; a handed-out one belongs to the caller until returned. Clear()
/// destroys the idle components only (their inactive scene objects stay under the default parent).

#include <deque>
#include <string>
#include <typeinfo>

#include "platform/scene/component.h"
#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace PlumekGameplay {

class Pool {
public:
  /// Builds the pool and makes `initialSize` idle copies of `source` (none for 0 or less).
  Pool(bool dynamicSize, const Engine::Ref<Engine::Component>& source, int initialSize, Engine::Transform* defaultParent);

  /// GetElement<T>(default parent, true).
  template <class T>
  Engine::Ref<T> GetElement() { return GetElement<T>(nullptr, true); }
  /// The oldest idle copy, or a new one for a dynamic pool, parented under `newParent` (none: the
  /// default parent) and activated; null when a fixed-size pool is empty. Throws
  /// InvalidOperationError when the pooled component is not a T.
  template <class T>
  Engine::Ref<T> GetElement(Engine::Transform* newParent, bool worldPositionStays) {
    // Every copy has the source's type: checking the source first means a wrong request takes
    // nothing out of the queue.
    if (dynamic_cast<const T*>(&m_source.Checked()) == nullptr)
      throw Engine::InvalidOperationError("pool of " + m_source->TypeName() + " asked for " +
                                          Engine::DemangledTypeName(typeid(T)));
    Engine::Component* element = Take(worldPositionStays);
    if (element == nullptr) return nullptr;
    T* typed = static_cast<T*>(element);
    Hand(*element, newParent, worldPositionStays);
    return typed;
  }
  /// Takes a copy back: under the default parent keeping its world placement, queued, deactivated.
  void ReturnElement(const Engine::Ref<Engine::Component>& component);
  /// Destroys the idle components (not their scene objects) and empties the queue.
  void Clear();
  /// Number of idle copies.
  size_t IdleCount() const { return m_elements.size(); }

private:
  Engine::Component* Take(bool worldPositionStays);
  void Hand(Engine::Component& element, Engine::Transform* newParent, bool worldPositionStays);
  Engine::Component* MakeCopy(bool worldPositionStays);
  Engine::Transform* DefaultParent() const;

  std::deque<Engine::Ref<Engine::Component>> m_elements;
  Engine::Ref<Engine::Component> m_source;
  bool m_dynamicSize = false;
  Engine::Ref<Engine::GameObject> m_defaultParent;
};

}  // namespace PlumekGameplay
