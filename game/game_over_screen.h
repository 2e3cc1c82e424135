#pragma once
/// The game-over screen (template "Prefabs/Screens/GameOverScreenn"); nothing opens it yet.
/// A control of the template calls "ResetGame" to go back to the start screen.
///
/// Designer fields: those of UI.Screen.

#include "platform/scene/fields.h"
#include "ui/screen.h"

class GameOverScreen : public UI::Screen {
public:
  /// Replaces this screen by the start screen; levels, money and the conveyor stay as they are.
  void ResetGame();

  static void DescribeFields(Engine::FieldList<GameOverScreen>& f) { f.Inherit<UI::Screen>(); }
};
