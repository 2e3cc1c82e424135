#include "core/ui/pop_up_services.h"

#include "core/bootstrap/core_service_factories.h"
#include "core/services/network_settings.h"
#include "core/ui/core_ui.h"
#include "core/umbrella/umbrella.h"

namespace PlumekCore::UI::PopUpServices {

CanvasRef Canvas() {
  Umbrella::CoreAccess* core = Umbrella::Instance().Core();
  return core != nullptr ? core->GetCanvas() : nullptr;
}

void PlayCloseSound() {
  if (auto& play = CoreServiceFactories::Get().playPopUpCloseSound) play();
}

bool IsAirplaneMode() {
  Umbrella::CoreAccess* core = Umbrella::Instance().Core();
  return core != nullptr && core->IsAirplaneMode();
}

}  // namespace PlumekCore::UI::PopUpServices
