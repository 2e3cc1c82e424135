#include "core/bootstrap/register_core_components.h"

#include "core/bootstrap/bootstrap.h"
#include "core/bootstrap/routine_runner.h"
#include "core/savedata/save_data_interface.h"
#include "core/services/app_delegate_loudspeaker.h"
#include "core/services/device_settings_manager.h"
#include "core/ui/core_ui_interface.h"
#include "core/ui/loading_spinner_widget.h"
#include "core/ui/plumek_canvas.h"
#include "core/ui/pop_up_info.h"
#include "core/ui/ui_animator.h"
#include "platform/scene/component_type.h"
#include "platform/ui/bound_event.h"

namespace PlumekCore {

void RegisterCoreComponents() {
  // Once only: a bound method registered twice would run twice per press.
  static const bool s_done = [] {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Bootstrap>();
    ComponentRegistry::Register<ProjectSaveDataInterface>();
    ComponentRegistry::Register<RoutineRunner>();
    ComponentRegistry::Register<AppDelegateLoudspeaker>();
    ComponentRegistry::Register<DeviceSettingsManager>();
    ComponentRegistry::Register<Interface::CoreUIInterface>();
    ComponentRegistry::Register<UI::UIAnimator>();
    ComponentRegistry::Register<UI::PopUpInfo>();
    ComponentRegistry::Register<UI::PopUpForceConnection>();
    ComponentRegistry::Register<UI::LoadingSpinnerWidget>();
    ComponentRegistry::Register<UI::PlumekCanvas>();
    Engine::MethodRegistry::Register("OnClosedPopUpPressed", &UI::PopUpBase::OnClosedPopUpPressed);
    return true;
  }();
  (void)s_done;
}

}  // namespace PlumekCore
