#include "ui/register.h"

#include "platform/scene/component_type.h"
#include "platform/ui/bound_event.h"
#include "ui/screen_manager.h"

namespace UI {

void RegisterScreenStackComponents() {
  Engine::ComponentRegistry::Register<Screen>();
  Engine::ComponentRegistry::Register<ScreenManager>();
  // A screen's controls close it by naming these in their press actions.
  Engine::MethodRegistry::Register("OnBackPressed", &Screen::OnBackPressed);
  Engine::MethodRegistry::Register("OnBlackClicked", &Screen::OnBlackClicked);
}

}  // namespace UI
