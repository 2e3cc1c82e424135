#include "core/ui/ui_types.h"

namespace PlumekCore::UI {

bool SetLabelText(Engine::Component& label, const std::string& text) {
  // No text label type exists yet in the user-interface toolkit.
  return false;
}

}  // namespace PlumekCore::UI
