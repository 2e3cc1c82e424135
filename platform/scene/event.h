#pragma once
/// Multicast events of (object, member function) entries.
///
///   struct Bank {
///     static inline Engine::StaticEvent<void(int)> MoneyChanged;  // process-wide, reset by tests
///   };
///   class CoinWidget : public Engine::Component {
///   public:
///     void OnCreated() override { Bank::MoneyChanged.Add(this, &CoinWidget::Bank_MoneyChanged); }
///     void OnDestroyed() override { Bank::MoneyChanged.Remove(this, &CoinWidget::Bank_MoneyChanged); }
///     void Bank_MoneyChanged(int money) { m_shown = money; }
///     int m_shown = 0;
///   };
///   Bank::MoneyChanged.Raise(120);
///
/// Add appends; Remove removes the first entry equal to the given (object, member) pair; Raise
/// calls the list as it stood when the raise began, so handlers may add, remove or destroy freely.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/reset_list.h"

namespace Engine {

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
public:
  /// Appends an entry calling `method` on `target`.
  template <class T>
  void Add(T* target, void (T::*method)(Args...)) {
    Entry entry{target, Key(method), [target, method](Args... args) { (target->*method)(args...); }};
    // An engine object destroyed during a raise is not called afterwards, even if the raise began
    // while it was alive.
    if constexpr (std::is_base_of_v<Object, T>) entry.alive = RefBase(target);
    Append(std::move(entry));
  }
  /// The same through a handle; a handle that reads as none adds nothing.
  template <class T>
  void Add(const Ref<T>& target, void (T::*method)(Args...)) {
    if (T* live = target.Get()) Add(live, method);
  }
  /// Appends an entry calling a free function.
  void Add(void (*function)(Args...)) { Append(Entry{nullptr, Key(function), function}); }
  /// Appends an entry calling `callback`; `token` identifies it for Remove(token).
  void Add(const void* token, std::function<void(Args...)> callback) {
    Append(Entry{token, {}, std::move(callback)});
  }

  /// Removes the first entry equal to (target, method); does nothing when there is none.
  template <class T>
  void Remove(T* target, void (T::*method)(Args...)) { Erase(target, Key(method)); }
  template <class T>
  void Remove(const Ref<T>& target, void (T::*method)(Args...)) {
    if (T* live = target.Get()) Remove(live, method);
  }
  void Remove(void (*function)(Args...)) { Erase(nullptr, Key(function)); }
  void Remove(const void* token) { Erase(token, {}); }

  /// Calls every entry of the list as it stands now, in order of addition.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = m_entries;
    if (!snapshot) return;
    for (const Entry& entry : *snapshot)
      if (entry.alive.index == 0 || entry.alive.GetObject() != nullptr) entry.call(args...);
  }

  size_t Count() const { return m_entries ? m_entries->size() : 0; }
  void Clear() { m_entries.reset(); }

private:
  using MethodKey = std::array<unsigned char, 16>;
  struct Entry {
    const void* target;
    MethodKey method;
    std::function<void(Args...)> call;
    RefBase alive{};  // set for engine objects: the entry is skipped once it reads as none
  };
  using List = std::vector<Entry>;

  template <class M>
  static MethodKey Key(M member) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large for its identity key");
    MethodKey key{};
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
  }
  // Copy on write: a raise in progress keeps the list it started with.
  void Append(Entry entry) {
    auto list = m_entries ? std::make_shared<List>(*m_entries) : std::make_shared<List>();
    list->push_back(std::move(entry));
    m_entries = std::move(list);
  }
  void Erase(const void* target, const MethodKey& method) {
    if (!m_entries) return;
    for (size_t i = 0; i < m_entries->size(); ++i) {
      const Entry& entry = (*m_entries)[i];
      if (entry.target == target && entry.method == method) {
        auto list = std::make_shared<List>(*m_entries);
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        m_entries = std::move(list);
        return;
      }
    }
  }

  std::shared_ptr<const List> m_entries;
};

/// A process-wide event: registers itself with the reset list, which empties it.
template <class Signature>
class StaticEvent : public Event<Signature> {
public:
  StaticEvent() {
    ResetList::Add([this] { this->Clear(); });
  }
};

}  // namespace Engine
