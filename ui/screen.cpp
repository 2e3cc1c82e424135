/*
 * Both close handlers pop the stack's top, whichever screen was asked.
 */
#include "ui/screen.h"

#include "ui/screen_manager.h"

namespace UI {

void Screen::OnBackPressed() { ScreenManager::Instance()->PopScreen(); }

void Screen::OnBlackClicked() { OnBackPressed(); }

}  // namespace UI
