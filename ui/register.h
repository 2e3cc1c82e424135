#pragma once
/// Makes the screen stack's component types known to asset files.

namespace UI {

/// Registers Screen and ScreenManager with the component registry and the screen's close handlers
/// with the method registry; safe to call more than once.
void RegisterScreenStackComponents();

}  // namespace UI
