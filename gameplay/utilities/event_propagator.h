#pragma once
/// Runs designer-bound actions on request: PropagateEvent() is a public handler for animation
/// events and controls (registered by name as "PropagateEvent").

#include "platform/scene/component.h"
#include "platform/ui/bound_event.h"

class EventPropagator : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<EventPropagator>& f) { f.Field("m_event", &EventPropagator::m_event); }
  /// Invokes m_event.
  void PropagateEvent() { m_event.Invoke(*this); }

  Engine::BoundEvent m_event;  ///< Actions run by PropagateEvent.
};
