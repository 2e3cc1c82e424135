#pragma once
/// A pointer kept by a long-lived service to a delegate or service that may be a scene component.
/// When the target is an engine object the handle also keeps its slot, so once the component is
/// destroyed (a scene unload, a stray Destroy) the pointer reads as none instead of dangling:
///
///   Utils::DelegateRef<CoreUI::IDelegate> m_delegate = coreUIInterface;   // a component
///   if (CoreUI::IDelegate* del = m_delegate.Get()) del->GetCanvas();       // none once destroyed
///
/// A target that is no engine object (a plain class) is held as it is, for as long as its owner
/// keeps it alive.

#include <type_traits>

#include "platform/scene/object.h"

namespace PlumekCore::Utils {

template <class T>
class DelegateRef {
public:
  DelegateRef() = default;
  /// Holds `target` (may be null). T must be complete here when it may be an engine object.
  DelegateRef(T* target) : m_target(target) {
    const Engine::Object* object = AsObject(target);
    m_isObject = object != nullptr;
    m_object = Engine::RefBase(object);
  }
  /// Holds the component behind a handle (none when the handle reads as none).
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  DelegateRef(const Engine::Ref<U>& target) : DelegateRef(static_cast<T*>(target.Get())) {}

  /// The target, or null when none was given or the engine object behind it was destroyed.
  T* Get() const {
    if (m_isObject && m_object.GetObject() == nullptr) return nullptr;
    return m_target;
  }
  explicit operator bool() const { return Get() != nullptr; }

private:
  static const Engine::Object* AsObject(T* target) {
    if (target == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Engine::Object, T>)
      return target;
    else if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<const Engine::Object*>(target);
    else
      return nullptr;
  }

  T* m_target = nullptr;
  Engine::RefBase m_object;
  bool m_isObject = false;
};

}  // namespace PlumekCore::Utils
