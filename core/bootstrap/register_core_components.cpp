/*
 * Hands the core's component classes to the engine's registry, one template call per class. The
 * function keeps no state and has no guard of its own, so calling it again repeats every
 * registration and relies on the registry to accept that. A class missing from this list is not
 * registered by the call.
 */
#include "core/bootstrap/register_core_components.h"

#include "core/bootstrap/bootstrap.h"
#include "core/bootstrap/routine_runner.h"
#include "core/services/app_delegate_loudspeaker.h"
#include "core/services/device_settings_manager.h"
#include "core/ui/core_ui_interface.h"
#include "core/ui/loading_spinner_widget.h"
#include "core/ui/pop_up_info.h"
#include "core/ui/ui_animator.h"
#include "platform/scene/component_type.h"

namespace PlumekCore {

void RegisterCoreComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Bootstrap>();
  ComponentRegistry::Register<RoutineRunner>();
  ComponentRegistry::Register<AppDelegateLoudspeaker>();
  ComponentRegistry::Register<DeviceSettingsManager>();
  ComponentRegistry::Register<Interface::CoreUIInterface>();
  ComponentRegistry::Register<UI::UIAnimator>();
  ComponentRegistry::Register<UI::PopUpInfo>();
  ComponentRegistry::Register<UI::PopUpForceConnection>();
  ComponentRegistry::Register<UI::LoadingSpinnerWidget>();
}

}  // namespace PlumekCore
