/*
 * Plays one state of a controller at a time and moves its playhead, m_time, through that state's
 * clip. Calls that need playback first go through EnsurePlayback, which ties the state and trigger
 * flags to the current controller. Update then alternates between taking due transitions and
 * MoveTo, which advances the time and fires the events passed, and finally samples the pose.
 * Because event methods can call back into the animator, Play and SetController raise
 * m_playGeneration, and an advance in progress stops when it sees the number change.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/scene/method_registry.h"
#include "platform/scene/world.h"

namespace Engine {

namespace {
// A chain of instant transitions (or a state whose exit leads back to itself) stops here for the
// frame; the rest of the step is played in the state reached.
constexpr int MAX_TRANSITIONS_PER_UPDATE = 8;
// A step spanning more passes of a looping clip than this fires the events of the last passes only.
constexpr int64_t MAX_EVENT_PASSES = 64;

// Dereferences exitTime, so callers check that it is set first. An exit time of 0.75 in a state
// with Duration 2 lies at 1.5 seconds.
double ExitSeconds(const AnimatorTransition& t, const AnimatorState& state) {
  return static_cast<double>(*t.exitTime) * state.Duration();
}

// The events whose time the playhead passes going from `from` to `to` (clip seconds, unwrapped),
// in the order it meets them. `from` itself counts only when `includeFrom`.
std::vector<const AnimationEvent*> EventsBetween(const AnimationClip& clip, bool loop, double from, double to,
                                                 bool includeFrom) {
  std::vector<const AnimationEvent*> hits;
  const std::vector<AnimationEvent>& events = clip.Events();
  if (events.empty()) return hits;
  const bool forward = to >= from;
  auto inRange = [&](double t) {
    if (includeFrom && t == from) return true;
    // The start is excluded and the end included, so an event on the seam of two steps fires once:
    // at 0.5 it belongs to the step 0.4 to 0.5, not to 0.5 to 0.6.
    return forward ? (t > from && t <= to) : (t < from && t >= to);
  };
  // Checks one pass of the clip, shifted to begin at `start`. Backward play walks the list in
  // reverse, so hits come out in playhead order provided Events() is sorted by time.
  auto visitPass = [&](double start) {
    if (forward)
      for (const AnimationEvent& e : events) {
        if (inRange(start + e.time)) hits.push_back(&e);
      }
    else
      for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (inRange(start + it->time)) hits.push_back(&*it);
  };
  const double length = clip.Length();
  if (!loop || length <= 0.0) {
    visitPass(0.0);
    return hits;
  }
  // Pass numbers touched by the step. With length 2, going from 3 to 6.5 gives passes 1 to 3,
  // starting at 2, 4 and 6; an event at 0.5 then hits at 4.5 and 6.5 but not at 2.5. Flooring also
  // gives times below zero the right pass: -0.5 lies in pass -1.
  int64_t low = static_cast<int64_t>(std::floor(std::min(from, to) / length));
  int64_t high = static_cast<int64_t>(std::floor(std::max(from, to) / length));
  if (high - low >= MAX_EVENT_PASSES) {
    // Keeps the passes nearest the target: 0 to 99 becomes 36 to 99, which is 64 passes.
    if (forward) low = high - MAX_EVENT_PASSES + 1;
    else high = low + MAX_EVENT_PASSES - 1;
  }
  if (forward)
    for (int64_t p = low; p <= high; ++p) visitPass(static_cast<double>(p) * length);
  else
    for (int64_t p = high; p >= low; --p) visitPass(static_cast<double>(p) * length);
  return hits;
}
}  // namespace

int Animator::StringToHash(const std::string& name) {
  uint32_t hash = 2166136261u;
  // Unsigned bytes keep values above 127 from sign-extending into the high bits of the xor, and
  // the unsigned hash wraps on multiplication instead of overflowing.
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

bool AnimatorStateInfo::IsName(const std::string& name) const {
  int hash = Animator::StringToHash(name);
  return hash == shortNameHash || hash == fullPathHash;
}

void Animator::DescribeFields(FieldList<Animator>& f) {
  f.Field("m_controller", &Animator::m_controller);
  f.Field("m_speed", &Animator::m_speed);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_controller = std::move(controller);
  // Forgetting the bound pointer makes EnsurePlayback start over even when the same controller is
  // set again; comparing pointers alone would see no change.
  m_boundController = nullptr;
  EnsurePlayback();
  ++m_playGeneration;
}

void Animator::EnsurePlayback() const {
  // A bound controller with no current state does not stop here: it is bound again on each call
  // until it reports a default state.
  if (m_boundController == m_controller.get() && (m_controller == nullptr || m_state >= 0)) {
    // A controller built in code may gain triggers after it was bound.
    if (m_controller && m_triggers.size() != m_controller->Triggers().size())
      m_triggers.resize(m_controller->Triggers().size(), false);
    return;
  }
  // m_triggers runs parallel to the controller's Triggers(), so flags from another controller
  // would mean different triggers and are dropped.
  m_boundController = m_controller.get();
  m_triggers.assign(m_controller ? m_controller->Triggers().size() : 0, false);
  m_state = -1;
  if (m_controller && m_controller->DefaultState() >= 0) Enter(m_controller->DefaultState(), 0.0);
}

// Leaves m_playGeneration alone on purpose: transitions also come through here, and Update must
// carry on after them. Callers that should interrupt a running advance raise it themselves.
void Animator::Enter(int state, double time) const {
  m_state = state;
  m_time = time;
  m_atStateStart = true;
}

// The pointer leads into the controller's own state list, so use it at once and do not store it.
const AnimatorState* Animator::CurrentState() const {
  EnsurePlayback();
  if (m_controller == nullptr || m_state < 0) return nullptr;
  return &m_controller->States()[static_cast<size_t>(m_state)];
}

void Animator::CheckLayer(int layer, bool allowAll) const {
  if (layer == 0 || (allowAll && layer == -1)) return;
  throw IndexError("animator layer " + std::to_string(layer) + " does not exist (there is only layer 0)");
}

// --- triggers ----------------------------------------------------------------------------------

int Animator::TriggerIndex(const std::string& name, const char* operation) const {
  // Binding first also sizes m_triggers to the controller, so a non-negative result can index it
  // directly.
  EnsurePlayback();
  if (m_controller == nullptr) {
    Log::Error(std::string("Animator.") + operation + "(\"" + name + "\"): the animator has no controller", this);
    return -1;
  }
  int index = m_controller->FindTrigger(name);
  if (index < 0) Log::Error(std::string("Animator.") + operation + ": no trigger \"" + name + "\" in the controller", this);
  return index;
}

int Animator::TriggerIndexByHash(int hash, const char* operation) const {
  EnsurePlayback();
  if (m_controller == nullptr) {
    Log::Error(std::string("Animator.") + operation + ": the animator has no controller", this);
    return -1;
  }
  int index = m_controller->FindTriggerByHash(hash);
  if (index < 0)
    Log::Error(std::string("Animator.") + operation + ": no trigger with hash " + std::to_string(hash), this);
  return index;
}

void Animator::SetTrigger(const std::string& name) {
  if (int i = TriggerIndex(name, "SetTrigger"); i >= 0) m_triggers[static_cast<size_t>(i)] = true;
}

void Animator::SetTrigger(int hash) {
  if (int i = TriggerIndexByHash(hash, "SetTrigger"); i >= 0) m_triggers[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (int i = TriggerIndex(name, "ResetTrigger"); i >= 0) m_triggers[static_cast<size_t>(i)] = false;
}

void Animator::ResetTrigger(int hash) {
  if (int i = TriggerIndexByHash(hash, "ResetTrigger"); i >= 0) m_triggers[static_cast<size_t>(i)] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  EnsurePlayback();
  int index = m_controller ? m_controller->FindTrigger(name) : -1;
  return index >= 0 && m_triggers[static_cast<size_t>(index)];
}

// --- states ------------------------------------------------------------------------------------

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  CheckLayer(layer, true);
  EnsurePlayback();
  // Searching by hash instead of by name accepts the full path as well as the short name. The
  // check is made here so that the error can quote the name, which the hash overload no longer
  // has.
  if (m_controller == nullptr || m_controller->FindStateByHash(StringToHash(stateName)) < 0) {
    Log::Error("Animator.Play: no state \"" + stateName + "\"" + (m_controller ? "" : " (no controller)"), this);
    return false;
  }
  return Play(StringToHash(stateName), layer, normalizedTime);
}

bool Animator::Play(int stateHash, int layer, float normalizedTime) {
  CheckLayer(layer, true);
  EnsurePlayback();
  int index = m_controller ? m_controller->FindStateByHash(stateHash) : -1;
  if (index < 0) {
    Log::Error("Animator.Play: no state with hash " + std::to_string(stateHash), this);
    return false;
  }
  if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
    // Returns before Enter and the generation change, so asking for the state already playing
    // neither repeats its start events nor cuts short an advance in progress.
    if (index == m_state) return true;
    normalizedTime = 0.0f;
  }
  // A NaN time would compare false with every exit time and event, leaving the state stuck.
  if (std::isnan(normalizedTime)) normalizedTime = 0.0f;
  const AnimatorState& state = m_controller->States()[static_cast<size_t>(index)];
  // Normalized time becomes seconds: 0.5 in a state with Duration 2 starts at 1.0.
  Enter(index, static_cast<double>(normalizedTime) * state.Duration());
  ++m_playGeneration;
  return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  CheckLayer(layer, false);
  AnimatorStateInfo info;
  const AnimatorState* state = CurrentState();
  if (state == nullptr) return info;
  info.shortNameHash = state->shortNameHash;
  info.fullPathHash = state->fullPathHash;
  // m_time is not wrapped, so 5 seconds into a state with Duration 2 reads 2.5.
  info.normalizedTime = static_cast<float>(m_time / state->Duration());
  info.length = state->Length();
  info.speed = state->speed;
  info.loop = state->Loops();
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  CheckLayer(layer, false);
  const AnimatorState* state = CurrentState();
  if (state == nullptr || state->clip == nullptr) return {};
  return {AnimatorClipInfo{state->clip, 1.0f}};
}

bool Animator::HasState(int layer, int stateHash) const {
  CheckLayer(layer, false);
  return m_controller != nullptr && m_controller->FindStateByHash(stateHash) >= 0;
}

// --- advancing ---------------------------------------------------------------------------------

int Animator::DueTransition() const {
  const std::vector<AnimatorTransition>& transitions = m_controller->Transitions();
  const AnimatorState& state = m_controller->States()[static_cast<size_t>(m_state)];
  auto due = [&](const AnimatorTransition& t) {
    // Trigger and exit time must both be met when both are given. A trigger set early stays set
    // while the exit time is still ahead.
    if (t.trigger >= 0 && !m_triggers[static_cast<size_t>(t.trigger)]) return false;
    return !t.exitTime || m_time >= ExitSeconds(t, state);
  };
  for (int pass = 0; pass < 2; ++pass)  // any-state transitions first
    for (size_t i = 0; i < transitions.size(); ++i) {
      const AnimatorTransition& t = transitions[i];
      // A negative `from` matches whatever state is playing, including the transition's own
      // target, which then restarts. Within a pass, the earlier entry in the list wins.
      bool fromHere = pass == 0 ? t.from < 0 : t.from == m_state;
      if (fromHere && due(t)) return static_cast<int>(i);
    }
  return -1;
}

void Animator::TakeTransition(int index) const {
  const AnimatorTransition& t = m_controller->Transitions()[static_cast<size_t>(index)];
  // Only this transition's trigger is used up; others that are set can still fire later in the
  // same Update.
  if (t.trigger >= 0) m_triggers[static_cast<size_t>(t.trigger)] = false;
  Enter(t.to, 0.0);
}

// Finds the nearest exit time ahead in the current state, in state seconds, or infinity if there
// is none. Transitions waiting for an unset trigger are skipped because stopping at them would
// achieve nothing.
double Animator::NextExitBoundary() const {
  double next = std::numeric_limits<double>::infinity();
  const AnimatorState& state = m_controller->States()[static_cast<size_t>(m_state)];
  for (const AnimatorTransition& t : m_controller->Transitions()) {
    if ((t.from >= 0 && t.from != m_state) || !t.exitTime) continue;
    if (t.trigger >= 0 && !m_triggers[static_cast<size_t>(t.trigger)]) continue;
    double at = ExitSeconds(t, state);
    // Strictly ahead: an exit at or behind the playhead has already been judged by DueTransition,
    // and stopping there again would make no progress.
    if (at > m_time) next = std::min(next, at);
  }
  return next;
}

void Animator::Update(float dt) {
  EnsurePlayback();
  if (m_state < 0) return;
  // Event methods may replace the controller; the states walked here stay alive until we return.
  std::shared_ptr<const AnimatorController> controller = m_controller;
  const uint64_t generation = m_playGeneration;
  // Time left in the step, scaled by the animator's speed but not by the state's, since each state
  // reached in this step applies its own.
  double remaining = static_cast<double>(dt) * m_speed;
  int transitions = 0;
  while (true) {
    if (transitions < MAX_TRANSITIONS_PER_UPDATE) {
      if (int due = DueTransition(); due >= 0) {
        TakeTransition(due);
        ++transitions;
        continue;
      }
    }
    const AnimatorState& state = controller->States()[static_cast<size_t>(m_state)];
    double delta = remaining * state.speed;
    double target = m_time + delta;
    // Only forward play stops at exits. Once the transition limit is reached it does not stop
    // either, as the transition could no longer be taken.
    if (delta > 0.0 && transitions < MAX_TRANSITIONS_PER_UPDATE) {
      double boundary = NextExitBoundary();
      if (boundary <= target) {
        // Play up to the exit exactly and carry the rest of the step into the next state.
        remaining -= (boundary - m_time) / state.speed;
        // MoveTo sets m_time to the same value DueTransition computes, so the next turn finds the
        // exit reached. If an event ended the advance, the pose is left unwritten as well.
        if (!MoveTo(boundary) || m_playGeneration != generation) return;
        continue;
      }
    }
    if (!MoveTo(target) || m_playGeneration != generation) return;
    break;
  }
  const AnimatorState& state = controller->States()[static_cast<size_t>(m_state)];
  if (state.clip == nullptr) return;
  double length = state.clip->Length();
  double at = m_time;
  if (state.Loops() && length > 0.0) {
    // Only the sampling time is wrapped; m_time keeps counting. fmod keeps the sign, so with
    // length 2 a time of -0.5 stays -0.5 and the next line lifts it to 1.5.
    at = std::fmod(at, length);
    if (at < 0.0) at += length;
  } else {
    at = std::clamp(at, 0.0, length);
  }
  state.clip->Sample(GetGameObject(), static_cast<float>(at));
}

bool Animator::MoveTo(double target) {
  const AnimatorState& state = m_controller->States()[static_cast<size_t>(m_state)];
  double from = m_time;
  bool includeFrom = m_atStateStart;
  // Stored before any event fires: methods that query the animator see the end of the step, and a
  // time set by Play inside an event is not overwritten afterwards.
  m_time = target;
  m_atStateStart = false;
  // Holds the clip while its events are being walked, since a method may replace the controller
  // that owns it.
  std::shared_ptr<const AnimationClip> clip = state.clip;
  if (clip == nullptr || clip->Events().empty()) return true;
  const uint64_t generation = m_playGeneration;
  for (const AnimationEvent* event : EventsBetween(*clip, state.Loops(), from, target, includeFrom)) {
    FireEvent(*event);
    // A method that destroyed this animator or switched its state ends this advance.
    if (!IsAlive() || m_playGeneration != generation) return false;
  }
  return true;
}

void Animator::FireEvent(const AnimationEvent& event) {
  GameObject& object = GetGameObject();
  // Receivers are gathered before any method runs, because a method may add or destroy components
  // while the object's list is being walked. The references let those destroyed by an earlier
  // receiver be skipped.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object.Components())
    if (c->IsAlive() && c->IsCreated() && MethodRegistry::Has(*c, event.functionName)) receivers.emplace_back(c.get());
  if (receivers.empty()) {
    Log::Error("animation event \"" + event.functionName + "\" has no receiver on \"" + object.Name() + "\"", this);
    return;
  }
  World& world = World::Current();
  std::string hook = "animation event " + event.functionName;
  const MethodArgument argument{event.argument};
  for (const Ref<Component>& receiver : receivers)
    if (Component* c = receiver.Get())
      world.RunHook(EngineKey(), *c, hook.c_str(), [&] { MethodRegistry::Invoke(*c, event.functionName, argument); });
}

void Animator::OnEnabled() { AnimationSystem::Track(*this); }

void Animator::OnDisabled() { AnimationSystem::Untrack(*this); }

}  // namespace Engine
