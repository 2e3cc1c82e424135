#pragma once
/// The level-complete screen (template "Prefabs/Screens/LevelCompleteScreen"); nothing opens it yet.
/// A control of the template calls "ResetGame" to go back to the start screen.
///
/// Designer fields: those of UI.Screen.

#include "platform/scene/fields.h"
#include "ui/screen.h"

class LevelCompleteScreen : public UI::Screen {
public:
  /// Replaces this screen by the start screen; levels, money and the conveyor stay as they are.
  void ResetGame();

  static void DescribeFields(Engine::FieldList<LevelCompleteScreen>& f) { f.Inherit<UI::Screen>(); }
};
