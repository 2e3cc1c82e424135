/*
 * Overrides the first-frame hook with an empty body, so the base class's version does not run.
 */
#include "game/level_select_screen.h"

void LevelSelectScreen::OnFirstFrame() {}
