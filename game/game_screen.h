#pragma once
/// The screen of play (template "Prefabs/Screens/GameScreen"); nothing opens it yet.
///
/// Designer fields: those of UI.Screen.

#include "platform/scene/fields.h"
#include "ui/screen.h"

class GameScreen : public UI::Screen {
public:
  void OnFirstFrame() override;

  static void DescribeFields(Engine::FieldList<GameScreen>& f) { f.Inherit<UI::Screen>(); }
};
