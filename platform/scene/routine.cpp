/*
 * Runs coroutines on behalf of components. Start registers a routine and steps it at once; each
 * co_await records in the promise what the routine waits for, and the frame, end-of-frame and
 * physics passes step those whose wait is over. Awaiting another routine registers it as a child
 * linked by its parent's id, and the parent goes on when Finish removes the child. The two statics
 * tell StartChild which routine is executing, so Step must set them around every resume.
 */
#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace Engine {

namespace {
RoutineScheduler* s_scheduler = nullptr;  // the scheduler whose routine step is running
uint32_t s_currentId = 0;
}  // namespace

// Reads false without a current world, and also once the routine has finished or been stopped.
RoutineHandle::operator bool() const {
  World* world = World::CurrentOrNull();
  return id != 0 && world != nullptr && world->Routines().IsRunning(*this);
}

// A frame has one owner: the target's own frame is destroyed before it takes the other, and the
// source is emptied so that its destructor leaves the frame alone.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = other.m_handle;
    other.m_handle = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = WaitKind::SECONDS;
  // An absolute time: waiting 2.5 seconds at game time 10 gives 12.5, and Resume lets the routine
  // go on at the first pass where the game time has reached that.
  until = Time::GameTime() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = WaitKind::REAL_SECONDS;
  until = Time::RealTime() + w.seconds;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NEXT_FRAME;
  // The frame of the await, not the target frame: awaited in frame 7, it is due once the frame
  // number is greater than 7.
  until = static_cast<double>(Time::FrameCount());
  return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = WaitKind::END_OF_FRAME;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextPhysicsStep) {
  wait = WaitKind::PHYSICS_STEP;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::UNTIL;
  predicate = std::move(w.predicate);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine child) {
  wait = WaitKind::CHILD;
  RoutineScheduler::StartChild(std::move(child));
  return {};
}

// --- scheduler ---------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  // Entries hold plain coroutine handles, so dropping them from the map would not free the frames.
  for (auto& [id, entry] : m_entries)
    if (entry.handle) entry.handle.destroy();
  m_entries.clear();
  m_order.clear();
}

uint32_t RoutineScheduler::CurrentId() { return s_currentId; }

// The first step runs before this returns, so a routine that finishes in it yields an empty
// handle. The id goes into the map, the order list and the owner's list; Finish takes it out of
// all three.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  uint32_t id = m_nextId++;
  handle.promise().id = id;
  m_entries.emplace(id, Entry{handle, RefBase(&owner), &owner});
  m_order.push_back(id);
  owner.m_routines.push_back(id);
  Step(id);
  return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

// The child gets the same owner as its parent, so both end when that component is destroyed.
void RoutineScheduler::StartChild(Routine child) {
  RoutineScheduler* scheduler = s_scheduler;
  uint32_t parent = s_currentId;
  if (scheduler == nullptr || parent == 0) return;
  Entry& entry = scheduler->m_entries.at(parent);
  Component* owner = static_cast<Component*>(entry.owner.GetObject());
  Routine::Handle handle = child.Release();
  if (owner == nullptr || !handle) {
    if (handle) handle.destroy();
    return;
  }
  uint32_t id = scheduler->m_nextId++;
  handle.promise().id = id;
  handle.promise().parent = parent;
  scheduler->m_entries.emplace(id, Entry{handle, RefBase(owner), owner});
  scheduler->m_order.push_back(id);
  owner->m_routines.push_back(id);
  // The child's first step runs once the parent has suspended (see Step).
}

void RoutineScheduler::Step(uint32_t id) {
  // A loop rather than recursion: a routine that awaits children which finish at once hands
  // control back and forth here without growing the stack.
  while (id != 0) {
    auto it = m_entries.find(id);
    // The running check matters when code inside a routine leads back here: resuming a coroutine
    // that is not suspended is undefined behaviour.
    if (it == m_entries.end() || it->second.stopped || it->second.running) return;
    Entry& entry = it->second;
    Component* owner = static_cast<Component*>(entry.owner.GetObject());
    // With its owner gone the routine ends without being resumed. A waiting parent has the same
    // owner, so the loop ends it on the next turn.
    if (owner == nullptr) {
      id = Finish(id);
      continue;
    }
    RoutineScheduler* previousScheduler = s_scheduler;
    uint32_t previousId = s_currentId;
    s_scheduler = this;
    s_currentId = id;
    entry.running = true;
    Routine::Handle handle = entry.handle;
    // Cleared so that the wait read after the resume was set by this step and is not left over
    // from the last one.
    handle.promise().wait = WaitKind::NONE;
    bool failed = false;
    World::Current().RunHook(*owner, "routine", [&] {
      try {
        handle.resume();
      } catch (...) {
        failed = true;
        throw;
      }
    });
    s_scheduler = previousScheduler;
    s_currentId = previousId;

    // Looked up again, because the routine may have started or stopped others during its step and
    // changed the map.
    it = m_entries.find(id);
    if (it == m_entries.end()) return;
    it->second.running = false;
    it->second.stamp = Time::FrameCount();
    if (failed || it->second.stopped || handle.done()) {
      id = Finish(id);  // the parent waiting for this one, if any, goes on at once
      continue;
    }
    if (handle.promise().wait != WaitKind::CHILD) return;
    // Run the newest child of this routine (started by the await just now).
    uint32_t child = 0;
    // Searched from the newest end, since earlier children would have smaller ids. If parent 4
    // awaits child 5, id becomes 5; should 5 finish in its first step, Finish returns 4 and the
    // loop resumes the parent within the same call.
    for (auto rit = m_order.rbegin(); rit != m_order.rend() && child == 0; ++rit) {
      auto c = m_entries.find(*rit);
      if (c != m_entries.end() && c->second.handle.promise().parent == id) child = *rit;
    }
    id = child;
  }
}

// Removes a routine and returns the id to step next: its parent when that is waiting for a child,
// otherwise 0, which Step ignores.
uint32_t RoutineScheduler::Finish(uint32_t id) {
  auto it = m_entries.find(id);
  if (it == m_entries.end()) return 0;
  Entry entry = it->second;
  if (entry.running) {  // stopped from inside its own step: the frame goes when the step returns
    // Step calls Finish again after the resume, with running cleared. Until then IsRunning already
    // answers false.
    it->second.stopped = true;
    return 0;
  }
  uint32_t parent = entry.handle.promise().parent;
  entry.handle.destroy();
  m_entries.erase(it);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), id), m_order.end());
  if (Component* owner = static_cast<Component*>(entry.owner.GetObject())) {
    auto& list = owner->m_routines;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
  }
  auto p = m_entries.find(parent);
  if (parent != 0 && p != m_entries.end() && p->second.handle.promise().wait == WaitKind::CHILD) return parent;
  return 0;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = m_entries.find(handle.id);
  if (it == m_entries.end()) return;
  // Children of a stopped routine stop with it.
  std::vector<uint32_t> children;
  // Ids are collected first because Stop erases entries from this map. Each child's parent link is
  // then cut, so that ending the child does not resume the routine being stopped. With 4 awaiting
  // 5 and 5 awaiting 6, they finish in the order 6, 5, 4.
  for (auto& [id, entry] : m_entries)
    if (entry.handle.promise().parent == handle.id) children.push_back(id);
  for (uint32_t child : children) {
    m_entries.at(child).handle.promise().parent = 0;
    Stop(RoutineHandle{child});
  }
  // A parent that waited for the stopped routine goes on.
  Step(Finish(handle.id));
}

void RoutineScheduler::StopAll(Component& owner) {
  // A copy, as Finish removes ids from the owner's list. All parent links are cut before the first
  // stop, so no routine of this owner is resumed because its child ended.
  std::vector<uint32_t> ids = owner.m_routines;
  for (uint32_t id : ids) {
    auto it = m_entries.find(id);
    if (it != m_entries.end()) it->second.handle.promise().parent = 0;
  }
  for (uint32_t id : ids) Stop(RoutineHandle{id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto it = m_entries.find(handle.id);
  return it != m_entries.end() && !it->second.stopped;
}

// A snapshot in start order, which callers can walk while their steps add and remove routines.
std::vector<uint32_t> RoutineScheduler::Waiting(WaitKind kind) const {
  std::vector<uint32_t> ids;
  for (uint32_t id : m_order) {
    const Entry& entry = m_entries.at(id);
    if (!entry.running && !entry.stopped && entry.handle.promise().wait == kind) ids.push_back(id);
  }
  return ids;
}

void RoutineScheduler::Resume(const std::vector<uint32_t>& ids, WaitKind kind, double gameTime, double realTime,
                              int64_t frame) {
  for (uint32_t id : ids) {
    auto it = m_entries.find(id);
    // Steps of earlier ids in the list may have ended or stopped this one.
    if (it == m_entries.end() || it->second.stopped) continue;
    auto& promise = it->second.handle.promise();
    if (promise.wait != kind) continue;
    // Kinds without a case below are due at once. UNTIL starts as not due, so only its condition
    // can release it.
    bool due = kind != WaitKind::UNTIL;
    switch (kind) {
      case WaitKind::SECONDS: due = gameTime >= promise.until; break;
      case WaitKind::REAL_SECONDS: due = realTime >= promise.until; break;
      case WaitKind::NEXT_FRAME: due = static_cast<double>(frame) > promise.until; break;
      case WaitKind::UNTIL: {
        Component* owner = static_cast<Component*>(it->second.owner.GetObject());
        if (owner == nullptr) break;
        // Starts true and is cleared after the condition returns, so an exception leaves it set.
        bool threw = true;
        World::Current().RunHook(*owner, "routine condition", [&] {
          due = promise.predicate();
          threw = false;
        });
        if (threw) {  // a condition that cannot be checked ends its routine
          Stop(RoutineHandle{id});
          continue;
        }
        break;
      }
      default: break;
    }
    if (due) Step(id);
  }
}

void RoutineScheduler::ResumeFrame(double gameTime, double realTime, int64_t frame) {
  // Every routine waiting at the start of this phase gets one chance, in start order; one that
  // waits again inside this phase is looked at next frame.
  std::vector<uint32_t> ids;
  // The stamp test leaves out a next-frame wait whose routine was already stepped in this frame:
  // stamped 7, it is skipped in frame 7 and picked in frame 8.
  for (uint32_t id : m_order) {
    const Entry& entry = m_entries.at(id);
    WaitKind kind = entry.handle.promise().wait;
    if (!entry.running && !entry.stopped &&
        (kind == WaitKind::SECONDS || kind == WaitKind::REAL_SECONDS || kind == WaitKind::NEXT_FRAME ||
         kind == WaitKind::UNTIL) &&
        !(kind == WaitKind::NEXT_FRAME && entry.stamp >= frame))
      ids.push_back(id);
  }
  for (uint32_t id : ids) {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) continue;
    // One id per call keeps start order across the different kinds of wait.
    Resume({id}, it->second.handle.promise().wait, gameTime, realTime, frame);
  }
}

void RoutineScheduler::ResumeEndOfFrame(int64_t) {
  // Only those waiting when the phase begins: one that awaits the end of the frame during this
  // phase waits for the next frame's.
  for (uint32_t id : Waiting(WaitKind::END_OF_FRAME)) {
    auto it = m_entries.find(id);
    if (it == m_entries.end() || it->second.stopped) continue;
    Step(id);
  }
}

void RoutineScheduler::ResumePhysicsStep() {
  for (uint32_t id : Waiting(WaitKind::PHYSICS_STEP)) {
    auto it = m_entries.find(id);
    if (it == m_entries.end() || it->second.stopped) continue;
    // Checked again because steps run since the ids were collected may have moved this routine on
    // to another wait. One that awaits a physics step during this pass waits for the next call.
    if (it->second.handle.promise().wait == WaitKind::PHYSICS_STEP) Step(id);
  }
}

}  // namespace Engine
