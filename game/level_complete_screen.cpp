/*
 * Goes back to the start screen by replacing the stack's top screen, whichever that is.
 */
#include "game/level_complete_screen.h"

#include "game/game_screen_manager.h"

void LevelCompleteScreen::ResetGame() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false); }
