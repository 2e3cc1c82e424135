#pragma once
/// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
///
///   class Blinker : public Engine::Component {
///   public:
///     Engine::Ref<Engine::GameObject> m_light;                        // designer field
///     void OnEnabled() override { m_blink = StartRoutine(Blink()); }  // first step runs at once
///     void OnDisabled() override { StopRoutine(m_blink); }
///
///   private:
///     Engine::Routine Blink() {
///       while (true) {
///         m_light->SetActive(!m_light->ActiveSelf());
///         co_await Engine::WaitSeconds{0.5f};                         // game time
///       }
///     }
///     Engine::RoutineHandle m_blink;
///   };
///
/// Awaitables: WaitSeconds (game time), WaitRealSeconds, NextFrame, EndOfFrame, NextPhysicsStep,
/// WaitUntil(predicate), and another Routine (waits until it finishes). A routine stops when its
/// owner is destroyed or its object is deactivated.

#include <cstdint>
#include <exception>
#include <functional>

#include "platform/scene/compat.h"  // <coroutine>

namespace Engine {

class Component;

/// What a suspended routine waits for.
enum class WaitKind { NONE, SECONDS, REAL_SECONDS, NEXT_FRAME, END_OF_FRAME, PHYSICS_STEP, UNTIL, CHILD };

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct WaitUntil {
  std::function<bool()> predicate;
};

/// Handle to a started routine; reads as none once it has finished or was stopped.
struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const;
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::NONE;
    double until = 0.0;  // time to resume at, or the frame number waited past
    std::function<bool()> predicate;
    uint32_t id = 0;     // scheduler entry of this routine
    uint32_t parent = 0; // scheduler entry waiting for this one to finish

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(NextPhysicsStep);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() {
    Handle h = m_handle;
    m_handle = nullptr;
    return h;
  }

private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  Handle m_handle = nullptr;
};

}  // namespace Engine
