// Core reaching up into the game: the include check must refuse it.
#include "game/game_manager.h"
#include "platform/scene/log.h"
