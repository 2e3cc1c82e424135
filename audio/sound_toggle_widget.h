#pragma once
/// The sound on/off button: one press turns music and effects off together, the next turns both
/// on; it shows `m_on` while music is on and `m_off` while it is off.
///
/// Bind the toggle button's press action to "OnMusicTooglePressed".

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace PlumekGameplay {

class SoundToggleWidget : public Engine::Component {
public:
  /// Shows m_on and hides m_off when music is on, the reverse when off. Throws
  /// MissingReferenceError when the facade has no audio part or a picture is missing.
  void UpdateVisuals();
  /// Flips music, sets effects to the same value (each stored, snapshot applied), then refreshes.
  void OnMusicTooglePressed();

  void OnFirstFrame() override { UpdateVisuals(); }

  static void DescribeFields(Engine::FieldList<SoundToggleWidget>& f) {
    f.Field("m_on", &SoundToggleWidget::m_on);
    f.Field("m_off", &SoundToggleWidget::m_off);
  }

  Engine::Ref<Engine::GameObject> m_on;   ///< Shown while sound is on.
  Engine::Ref<Engine::GameObject> m_off;  ///< Shown while sound is off.
};

}  // namespace PlumekGameplay
