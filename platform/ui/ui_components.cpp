/*
 * Enters the user interface's component types in ComponentRegistry and four of their methods in
 * MethodRegistry, where each method is filed under a string name.
 */
#include "platform/ui/ui_components.h"

#include "platform/scene/component_type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Engine {

void RegisterUiComponents() {
  // The registrations run inside the initialiser of a function-local static, which the language
  // executes once, on the first call, even if several threads arrive together; later calls
  // register nothing again.
  static const bool s_done = [] {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Selectable>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    MethodRegistry::Register("Press", &Button::Press);
    MethodRegistry::Register("SetInteractable", &Selectable::SetInteractable);
    MethodRegistry::Register("SetFillAmount", &Image::SetFillAmount);
    MethodRegistry::Register("SetText", &Text::SetText);
    return true;
  }();
  (void)s_done;
}

}  // namespace Engine
