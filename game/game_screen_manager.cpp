/*
 * Turns a screen's identity into its template path and passes that to the one screen stack, which
 * does the opening and closing.
 */
#include "game/game_screen_manager.h"

#include "platform/scene/errors.h"
#include "ui/screen_manager.h"

std::string GameScreenManager::GetScreenName(ScreenID screen) {
  const auto index = static_cast<std::int32_t>(screen);
  // The cast can carry a number outside the enumeration: with six names, 6 throws. NONE passes the
  // check and yields the word "NONE".
  if (index < 0 || index >= static_cast<std::int32_t>(ScreenNames.size()))
    throw Engine::IndexError("no screen with the number " + std::to_string(index));
  return ScreenNames[static_cast<size_t>(index)];
}

Engine::Ref<UI::Screen> GameScreenManager::PushScreen(ScreenID screen, bool pushBehind) {
  return UI::ScreenManager::Instance()->PushScreen(GetScreenName(screen), pushBehind);
}

Engine::Ref<UI::Screen> GameScreenManager::ReplaceScreen(ScreenID screen, bool pushBehind) {
  return UI::ScreenManager::Instance()->ReplaceScreen(GetScreenName(screen), pushBehind);
}

void GameScreenManager::PopScreen() { UI::ScreenManager::Instance()->PopScreen(); }
