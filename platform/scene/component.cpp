/*
 * Forwards a component's calls to its object, its type record and the current World, adding only
 * the liveness and activity checks.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }
const std::string& Component::Name() const { return m_gameObject->Name(); }
const std::string& Component::TypeName() const { return m_type->name; }

void Component::SetEnabled(bool enabled) {
  // An unchanged flag stops here, so the World hears of real changes only.
  if (m_enabled == enabled) return;
  World::Current().SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
  // IsAlive is tested first, so a destroyed component answers false before m_gameObject is
  // followed.
  return IsAlive() && m_enabled && m_created && m_gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsAlive()) throw InvalidOperationError("cannot start a routine on a destroyed component");
  // Only the object's activity counts: a disabled component on an active object may still start a
  // routine.
  if (!m_gameObject->ActiveInHierarchy())
    throw InvalidOperationError("cannot start a routine: object \"" + Name() + "\" is not active");
  return World::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { World::Current().Routines().Stop(handle); }
void Component::StopAllRoutines() { World::Current().Routines().StopAll(*this); }

}  // namespace Engine
