#include "ui/register.h"

#include "platform/scene/component_type.h"
#include "ui/screen_manager.h"

namespace UI {

void RegisterScreenStackComponents() {
  Engine::ComponentRegistry::Register<Screen>();
  Engine::ComponentRegistry::Register<ScreenManager>();
}

}  // namespace UI
