#pragma once
/// Runs designer-bound actions whenever another collider enters its object's trigger volume (the
/// other collider is not looked at).

#include "platform/scene/component.h"
#include "platform/ui/bound_event.h"

namespace PlumekGameplay {

class ExecuteOnTrigger : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<ExecuteOnTrigger>& f) { f.Field("m_events", &ExecuteOnTrigger::m_events); }
  void OnTriggerEntered(Engine::Collider&) override { m_events.Invoke(*this); }

  Engine::BoundEvent m_events;  ///< Actions run when something enters the trigger.
};

}  // namespace PlumekGameplay
