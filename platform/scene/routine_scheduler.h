#pragma once
/// Keeps the started routines and resumes each at the phase of the frame it waits for.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes the routine, runs its first step now, and returns its handle (none once it finished).
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;

  /// Resumes every routine waiting on time, real time, a condition or the next frame.
  void ResumeFrame(double gameTime, double realTime, int64_t frame);
  void ResumeEndOfFrame(int64_t frame);
  void ResumePhysicsStep();
  size_t Count() const { return m_entries.size(); }
  void Clear();

  /// The routine whose step is running now (0 outside any).
  static uint32_t CurrentId();
  /// Starts `child` for the running routine and makes the running routine wait for it.
  static void StartChild(Routine child);

private:
  struct Entry {
    Routine::Handle handle;
    RefBase owner;
    Component* ownerPtr = nullptr;
    bool running = false;
    bool stopped = false;
    int64_t stamp = 0;  // frame in which it suspended (next-frame and end-of-frame waits)
  };
  void Step(uint32_t id);
  /// Ends a routine; returns the parent that waited for it and should go on now (0 when none).
  uint32_t Finish(uint32_t id);
  void Resume(const std::vector<uint32_t>& ids, WaitKind kind, double gameTime, double realTime, int64_t frame);
  std::vector<uint32_t> Waiting(WaitKind kind) const;

  std::unordered_map<uint32_t, Entry> m_entries;
  std::vector<uint32_t> m_order;  // start order, for a stable resume order
  uint32_t m_nextId = 1;
};

}  // namespace Engine
