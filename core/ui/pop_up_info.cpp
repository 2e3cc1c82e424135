/*
 * Replaces the body label's text when an override is given, and lets the connection pop-up count
 * down frame time between airplane-mode checks until it may close.
 */
#include "core/ui/pop_up_info.h"

#include "core/ui/pop_up_services.h"
#include "platform/scene/time.h"

namespace PlumekCore::UI {

void PopUpInfo::Init(const std::string& bodyTextOverride) {
  if (bodyTextOverride.empty() || !m_bodyText) return;
  if (SetLabelText(*m_bodyText, bodyTextOverride)) m_appliedText = bodyTextOverride;
}

void PopUpForceConnection::OnUpdate() {
  m_timer -= Engine::Time::DeltaTime();
  if (m_timer > 0.0f) return;
  if (!PopUpServices::IsAirplaneMode()) Close();
  m_timer = CHECK_TIME;
}

}  // namespace PlumekCore::UI
