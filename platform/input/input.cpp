/*
 * Turns queued finger and back-key changes into readings that stay fixed for a frame. The Queue
 * functions only append. ApplyQueued ages the touch list, clears the last frame's flags and
 * events, then passes each queued change in order to Apply, which updates touches, events, pointer
 * and flags together. Everything sits in one InputState reached through State(), so a change still
 * in the queue shows only in Pending and WillBeHeld.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/scene/reset_list.h"

namespace Engine {

namespace {

using Queued = QueuedInput;

// A finger id has at most one entry in touches that is not ENDED, though lifted entries with the
// same id may stand beside it until the next ApplyQueued. Entries are appended on press, so their
// order is press order.
struct InputState {
  std::vector<Touch> touches;          // held, plus lifted this frame
  std::vector<PointerEvent> events;    // applied this frame
  std::vector<Queued> queue;
  glm::vec2 pointer{0.0f};
  bool wentDown = false;
  bool wentUp = false;
  bool back = false;
};

// The initializer runs once, on first use, so the reset hook is registered a single time.
InputState& State() {
  static InputState s_state = [] {
    ResetList::Add([] { Input::Reset(); });
    return InputState{};
  }();
  return s_state;
}

// ENDED entries are skipped because a finger lifted and pressed again in one frame has both
// records. The pointer goes stale once touches grows.
Touch* FindHeld(InputState& s, int fingerId) {
  for (Touch& t : s.touches)
    if (t.fingerId == fingerId && t.phase != TouchPhase::ENDED) return &t;
  return nullptr;
}

int HeldCount(const InputState& s) {
  return static_cast<int>(std::count_if(s.touches.begin(), s.touches.end(),
                                        [](const Touch& t) { return t.phase != TouchPhase::ENDED; }));
}

// The first entry not ENDED is the oldest held finger. With none held the pointer stays where it
// was.
void UpdatePointer(InputState& s) {
  for (const Touch& t : s.touches)
    if (t.phase != TouchPhase::ENDED) {
      s.pointer = t.position;
      return;
    }
}

void Apply(InputState& s, const Queued& q) {
  Touch* held = FindHeld(s, q.fingerId);
  switch (q.kind) {
    case Queued::Kind::BACK:
      s.back = true;
      return;
    case Queued::Kind::DOWN:
      // A second press of a held finger is applied as a move, which keeps one held entry per id.
      if (held != nullptr) {
        Apply(s, Queued{Queued::Kind::MOVE, q.fingerId, q.position});
        return;
      }
      // Counted before the new touch is added, so zero means this is the first finger of a press.
      if (HeldCount(s) == 0) {
        s.wentDown = true;
        s.pointer = q.position;
      }
      // A finger lifted earlier this frame and pressed again keeps its lifted record; the new
      // press is a separate entry.
      s.touches.push_back(Touch{q.fingerId, q.position, glm::vec2(0.0f), TouchPhase::BEGAN, true});
      s.events.push_back(PointerEvent{PointerEvent::Kind::DOWN, q.fingerId, q.position});
      return;
    case Queued::Kind::MOVE:
      if (held == nullptr) {
        if (HeldCount(s) == 0) s.pointer = q.position;  // hovering mouse
        s.events.push_back(PointerEvent{PointerEvent::Kind::MOVE, q.fingerId, q.position});
        return;
      }
      // Adds up over the frame: moves from x 100 to 110 and then to 125 leave a delta of 25.
      held->deltaPosition += q.position - held->position;
      held->position = q.position;
      // A finger that began this frame keeps BEGAN even when it also moves.
      if (held->phase == TouchPhase::STATIONARY) held->phase = TouchPhase::MOVED;
      s.events.push_back(PointerEvent{PointerEvent::Kind::MOVE, q.fingerId, q.position});
      UpdatePointer(s);
      return;
    case Queued::Kind::UP:
    case Queued::Kind::UP_HERE: {
      if (held == nullptr) return;
      // A plain UP carries only a zero position, so the finger's last known one is used instead.
      if (q.kind == Queued::Kind::UP_HERE) {
        held->deltaPosition += q.position - held->position;
        held->position = q.position;
      }
      // The entry is marked, not erased, so readers can see the release this frame. It must be
      // marked before HeldCount runs, or the last lift would not set wentUp.
      held->phase = TouchPhase::ENDED;
      s.events.push_back(PointerEvent{PointerEvent::Kind::UP, q.fingerId, held->position});
      if (HeldCount(s) == 0) {
        s.wentUp = true;
        s.pointer = held->position;
      } else {
        UpdatePointer(s);
      }
      return;
    }
  }
}

}  // namespace

glm::vec2 Input::PointerPosition() { return State().pointer; }
bool Input::PointerWentDown() { return State().wentDown; }
bool Input::PointerWentUp() { return State().wentUp; }
bool Input::PointerHeld() { return HeldCount(State()) > 0; }
const std::vector<Touch>& Input::Touches() { return State().touches; }
bool Input::BackPressed() { return State().back; }
const std::vector<PointerEvent>& Input::FrameEvents() { return State().events; }

const Touch* Input::FindTouch(int fingerId) {
  const Touch* found = nullptr;
  for (const Touch& t : State().touches)
    if (t.fingerId == fingerId) found = &t;  // the latest entry: a re-press after a lift
  return found;
}

void Input::QueueDown(int fingerId, glm::vec2 position) {
  State().queue.push_back(Queued{Queued::Kind::DOWN, fingerId, position});
}
void Input::QueueMove(int fingerId, glm::vec2 position) {
  State().queue.push_back(Queued{Queued::Kind::MOVE, fingerId, position});
}
void Input::QueueUp(int fingerId) { State().queue.push_back(Queued{Queued::Kind::UP, fingerId, glm::vec2(0.0f)}); }
void Input::QueueUp(int fingerId, glm::vec2 position) {
  State().queue.push_back(Queued{Queued::Kind::UP_HERE, fingerId, position});
}
void Input::QueueBack() { State().queue.push_back(Queued{Queued::Kind::BACK, 0, glm::vec2(0.0f)}); }

const std::vector<QueuedInput>& Input::Pending() { return State().queue; }

// Starts from the current touches and replays the queue without changing anything. A held finger
// with UP then DOWN queued gives true. BACK entries carry finger id 0 but match neither test.
bool Input::WillBeHeld(int fingerId) {
  const InputState& s = State();
  bool held = false;
  for (const Touch& t : s.touches)
    if (t.fingerId == fingerId && t.phase != TouchPhase::ENDED) held = true;
  for (const Queued& q : s.queue) {
    if (q.fingerId != fingerId) continue;
    if (q.kind == Queued::Kind::DOWN) held = true;
    if (q.kind == Queued::Kind::UP || q.kind == Queued::Kind::UP_HERE) held = false;
  }
  return held;
}

void Input::ApplyQueued() {
  InputState& s = State();
  // Must come before the phases are set to STATIONARY, which would turn lifted fingers back into
  // held ones.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::ENDED; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::STATIONARY;
    t.deltaPosition = glm::vec2(0.0f);
    t.beganThisFrame = false;
  }
  s.events.clear();
  s.wentDown = s.wentUp = s.back = false;
  std::vector<Queued> queue;
  queue.swap(s.queue);
  for (const Queued& q : queue) Apply(s, q);
}

void Input::Reset() {
  InputState& s = State();
  s = InputState{};
}

}  // namespace Engine
