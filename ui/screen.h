#pragma once
/// The base of every screen: the component on the root object of a screen's template. The game's
/// screens derive from it; the screen stack creates, covers and destroys their instances.
///
/// In a template file: { "type": "UI.Screen", "fields": { "m_screenID": 1, "m_uiAnimator": null } }.
/// A button of the screen can call OnBackPressed or OnBlackClicked by name as its press action.

#include "core/ui/ui_animator.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "ui/screen_id.h"

namespace UI {

class Screen : public Engine::Component {
public:
  ScreenID GetScreenID() const { return m_screenID; }

  /// Closes this screen's page: pops the top of the screen stack.
  virtual void OnBackPressed();
  /// The same as OnBackPressed.
  virtual void OnBlackClicked();

  static void DescribeFields(Engine::FieldList<Screen>& f) {
    f.Field("m_screenID", &Screen::m_screenID);
    f.Field("m_uiAnimator", &Screen::m_uiAnimator);
  }

  ScreenID m_screenID = ScreenID::NONE;
  /// The screen's animator; designer data the stack does not use.
  Engine::Ref<PlumekCore::UI::UIAnimator> m_uiAnimator;
};

}  // namespace UI
