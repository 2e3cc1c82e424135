#pragma once
/// Plays the sound list's AutoButton clip whenever the player presses a user-interface control, so
/// buttons need no sound of their own. A control tagged DONT_TRIGGER_AUTO_SOUND_TAG stays silent.

#include <string>

#include "platform/scene/component.h"

namespace PlumekAudio {

class AudioAutoButton : public Engine::Component {
public:
  static inline const std::string DONT_TRIGGER_AUTO_SOUND_TAG = "DontTriggerAutoButtonSound";

  /// After the frame's updates (and so after the event system selected the pressed control):
  /// one AutoButton one-shot on the effects channel per press, while effects are on.
  void OnLateUpdate() override;
};

}  // namespace PlumekAudio
