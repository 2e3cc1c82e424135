/*
 * Overrides the first-frame hook with an empty body, so the base class's version does not run.
 */
#include "game/game_screen.h"

void GameScreen::OnFirstFrame() {}
