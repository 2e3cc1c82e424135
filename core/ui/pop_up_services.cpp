/*
 * Gives pop-ups their canvas, closing sound and airplane-mode state. The canvas and network
 * lookups go through the umbrella when its header is found at compile time, otherwise through the
 * bootstrap. The owner is looked up again on each call and nothing is cached.
 */
#include "core/ui/pop_up_services.h"

#include "core/bootstrap/bootstrap.h"
#include "core/bootstrap/core_service_factories.h"
#include "core/services/network_settings.h"
#include "core/ui/core_ui.h"

#if __has_include("core/umbrella/umbrella.h")
#include "core/umbrella/umbrella.h"
#define PLUMEK_HAS_UMBRELLA 1
#endif

namespace PlumekCore::UI::PopUpServices {

CanvasRef Canvas() {
#ifdef PLUMEK_HAS_UMBRELLA
  Umbrella::CoreAccess* core = Umbrella::Instance().Core();
  if (core == nullptr || core->GetCoreUI() == nullptr) return nullptr;
  return core->GetCoreUI()->GetCanvas();
#else
  Bootstrap* bootstrap = Bootstrap::Instance();
  if (bootstrap == nullptr || bootstrap->GetCoreUI() == nullptr) return nullptr;
  return bootstrap->GetCoreUI()->GetCanvas();
#endif
}

void PlayCloseSound() {
  if (auto& play = CoreServiceFactories::Get().playPopUpCloseSound) play();
}

// Missing network settings read as "not in airplane mode", so PopUpForceConnection closes at its
// next check instead of staying open.
bool IsAirplaneMode() {
#ifdef PLUMEK_HAS_UMBRELLA
  Umbrella::CoreAccess* core = Umbrella::Instance().Core();
  if (core == nullptr || core->GetNetworkSettingsManager() == nullptr) return false;
  return core->GetNetworkSettingsManager()->IsInAirplaneMode();
#else
  Bootstrap* bootstrap = Bootstrap::Instance();
  if (bootstrap == nullptr || bootstrap->GetNetworkSettingsManager() == nullptr) return false;
  return bootstrap->GetNetworkSettingsManager()->IsInAirplaneMode();
#endif
}

}  // namespace PlumekCore::UI::PopUpServices
