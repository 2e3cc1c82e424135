#pragma once
/// The hint a new player sees over the play field: a hand and "HOLD TO SHOOT". It shows while
/// nothing has been bought, from the start until the first press, and again after m_reshowSeconds
/// without a press; a purchase puts it away for good.
///
/// On an object of a canvas over the game screen. Designer fields: "m_hint" (the object shown and
/// hidden, {"ref"}), "m_reshowSeconds".

#include "game/upgrade_manager.h"
#include "gameplay/input/touch_area.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

class FirstRunHint : public Engine::Component {
public:
  Engine::Ref<Engine::GameObject> m_hint;
  float m_reshowSeconds = 10.0f;

  static void DescribeFields(Engine::FieldList<FirstRunHint>& f);

  /// True while the hint is shown.
  bool Showing() const;

  /// A press hides the hint; the time without a press counts from the release.
  void TouchArea_Input(PlumekGameplay::TouchArea::PressType press);
  /// A purchase hides the hint for good.
  void UpgradeManager_Upgraded(UpgradeManager::UpgradeType upgradeType, int level);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroyed() override;

private:
  void Show(bool show);

  bool m_bought = false;
  bool m_pressed = false;
  float m_idle = 0.0f;
};
