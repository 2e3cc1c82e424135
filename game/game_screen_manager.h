#pragma once
/// The game's table of screens: each screen's identity and the resource path of its template, and
/// three operations that open and close them on the screen stack by path.
///
///   GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);

#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/enum_range.h"
#include "platform/scene/object.h"
#include "ui/screen.h"

class GameScreenManager {
public:
  /// The game's screens; the value indexes ScreenNames.
  enum class ScreenID : std::int32_t {
    NONE = 0,
    START_SCREEN = 1,
    GAMEPLAY_SCREEN = 2,
    LEVEL_COMPLETE = 3,
    GAME_OVER = 4,
    LEVEL_SELECT = 5,
  };

  /// Resource paths of the screen templates by ScreenID value, one per screen (the compiler
  /// checks the count against the enumeration); NONE's entry is the word "NONE", not a path. The
  /// game-over template is stored under exactly "Prefabs/Screens/GameOverScreenn".
  static constexpr auto ScreenNames = std::to_array<const char*>({
      "NONE",
      "Prefabs/Screens/StartScreen",
      "Prefabs/Screens/GameScreen",
      "Prefabs/Screens/LevelCompleteScreen",
      "Prefabs/Screens/GameOverScreenn",
      "Prefabs/Screens/LevelSelectScreen",
  });

  /// The template path of `screen`; throws IndexError for a value that names no screen.
  static std::string GetScreenName(ScreenID screen);
  /// Opens the screen on top of the stack (directly beneath the old top with `pushBehind`).
  static Engine::Ref<UI::Screen> PushScreen(ScreenID screen, bool pushBehind);
  /// Replaces the top screen by the screen.
  static Engine::Ref<UI::Screen> ReplaceScreen(ScreenID screen, bool pushBehind);
  /// Closes the top screen.
  static void PopScreen();
};

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(GameScreenManager::ScreenID, NONE, START_SCREEN, GAMEPLAY_SCREEN, LEVEL_COMPLETE, GAME_OVER, LEVEL_SELECT)
static_assert(GameScreenManager::ScreenNames.size() == Engine::EnumCount<GameScreenManager::ScreenID>(),
              "one template path per screen, in the enumeration's order");
