#pragma once
/// Engine objects and the checked handles that reach them.
///
/// Every scene object and component is an `Object` with a slot in one process-wide table. A
/// `Ref<T>` holds the slot index and its generation, so once the object is destroyed the handle
/// reads as none instead of dangling:
///
///   Engine::Ref<Engine::GameObject> target = Engine::GameObject::Create("Target");
///   Engine::DestroyImmediate(target);          // or any destruction, at any time
///   if (target) target->SetActive(false);      // none after destruction: skipped
///   target->SetActive(false);                  // throws MissingReferenceError when none

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/errors.h"

namespace Engine {

class Object;

namespace ObjectDetail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
/// The process-wide object table; inline so that resolving a handle is a lookup, not a call.
struct SlotTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used: index 0 means none
  std::vector<uint32_t> free;
  size_t live = 0;
};
inline SlotTable& Table() {
  static SlotTable s_table;
  return s_table;
}
}  // namespace ObjectDetail

/// Readable type name with "." between namespaces ("PlumekCore.Bootstrap").
std::string DemangledTypeName(const std::type_info& type);

/// Base of scene objects and components: a slot in the object table and a destroyed flag.
class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// The scene object's name (a component answers with its object's name).
  virtual const std::string& Name() const = 0;
  /// False once destruction has run: hooks are over and handles read as none.
  bool IsAlive() const { return m_alive; }

  uint32_t SlotIndex() const { return m_slot; }
  uint32_t SlotGeneration() const { return m_generation; }

  /// The live object in a slot, or null when the generation does not match.
  static Object* Resolve(uint32_t index, uint32_t generation) {
    const std::vector<ObjectDetail::Slot>& slots = ObjectDetail::Table().slots;
    if (index >= slots.size()) return nullptr;
    const ObjectDetail::Slot& slot = slots[index];
    return slot.generation == generation ? slot.object : nullptr;
  }
  /// Number of live objects (for reports).
  static size_t LiveCount();

protected:
  /// Frees the slot: from now on every handle to this object reads as none.
  void MarkDestroyed();

private:
  uint32_t m_slot = 0;
  uint32_t m_generation = 0;
  bool m_alive = true;
};

/// Untyped part of a handle: slot index plus generation, zero index meaning none.
struct RefBase {
  uint32_t index = 0;
  uint32_t generation = 0;

  RefBase() = default;
  explicit RefBase(const Object* object)
      : index(object != nullptr ? object->SlotIndex() : 0),
        generation(object != nullptr ? object->SlotGeneration() : 0) {}
  Object* GetObject() const { return index == 0 ? nullptr : Object::Resolve(index, generation); }
  bool operator==(const RefBase& other) const = default;
};

/// Checked handle to an engine object of type T; reads as none after the object is destroyed.
template <class T>
class Ref : public RefBase {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : RefBase(AsObject(object)) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other) {}

  /// The object, or null when none.
  T* Get() const {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(GetObject());
    else return dynamic_cast<T*>(GetObject());
  }
  /// The object; throws MissingReferenceError when none.
  T& Checked() const {
    T* object = Get();
    if (object == nullptr) throw MissingReferenceError("reference to " + DemangledTypeName(typeid(T)) + " is none");
    return *object;
  }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const = default;
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* object) const { return Get() == object; }

private:
  // T may be an interface that components implement (not an Object itself).
  static const Object* AsObject(const T* object) {
    if constexpr (std::is_base_of_v<Object, T>) return object;
    else return dynamic_cast<const Object*>(object);
  }
};

}  // namespace Engine
