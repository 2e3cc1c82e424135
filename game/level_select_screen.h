#pragma once
/// The level selection screen (template "Prefabs/Screens/LevelSelectScreen"); nothing opens it yet.
///
/// Designer fields: those of UI.Screen.

#include "platform/scene/fields.h"
#include "ui/screen.h"

class LevelSelectScreen : public UI::Screen {
public:
  void OnFirstFrame() override;

  static void DescribeFields(Engine::FieldList<LevelSelectScreen>& f) { f.Inherit<UI::Screen>(); }
};
