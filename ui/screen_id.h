#pragma once
/// Identities of the framework's full-screen pages (distinct from the game's own screen list).

#include <cstdint>

#include "platform/scene/enum_range.h"

enum class ScreenID : std::int32_t {
  NONE = 0,
  START_SCREEN = 1,
  GAMEPLAY_SCREEN = 2,
  SHOP_SCREEN = 3,
  CHALLENGES_SCREEN = 4,
  ENDLESS_CUP_SELECTION_SCREEN = 5,
  CHALLENGES_MAP_SCREEN = 6,
  XP_REWARD_SCREEN = 7,
  RESULT_SCREEN = 8,
  MULTIPLAYER_LOBBY = 9,
  MULTIPLAYER_GAMEPLAY_SCREEN = 10,
  MULTIPLAYER_GAMEOVER_SCREEN = 11,
  NUM = 12,
};

// The values designer data may hold (NUM counts them, it names no screen); a file naming
// another is refused as it loads.
ENGINE_ENUM_WITH_COUNT(ScreenID, NUM, NONE, START_SCREEN, GAMEPLAY_SCREEN, SHOP_SCREEN, CHALLENGES_SCREEN,
                       ENDLESS_CUP_SELECTION_SCREEN, CHALLENGES_MAP_SCREEN, XP_REWARD_SCREEN, RESULT_SCREEN,
                       MULTIPLAYER_LOBBY, MULTIPLAYER_GAMEPLAY_SCREEN, MULTIPLAYER_GAMEOVER_SCREEN)
