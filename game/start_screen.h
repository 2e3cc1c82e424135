#pragma once
/// The screen opened when play starts (template "Prefabs/Screens/StartScreen"); it starts the
/// main music, looping on the music channel, on its first frame.
///
/// Designer fields: those of UI.Screen, and "m_background" ({"ref": id}; not used by the logic).

#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "ui/screen.h"

class StartScreen : public UI::Screen {
public:
  void OnFirstFrame() override;

  static void DescribeFields(Engine::FieldList<StartScreen>& f);

  Engine::Ref<Engine::GameObject> m_background;  ///< The screen's background (unused by the logic).
};
