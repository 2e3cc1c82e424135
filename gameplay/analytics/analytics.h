#pragma once
/// Sets the frame-rate target and starts the two analytics SDKs: the social-network SDK when
/// the component is created (the app is reported activated once it has finished, and again on
/// every resume after that), the game-analytics SDK on its first frame.

#include "platform/scene/component.h"

namespace PlumekGameplay {

class Analytics : public Engine::Component {
public:
  static constexpr int TARGET_FRAME_RATE = 60;

  /// The social-network SDK's completion callback.
  void SocialInitCallback();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnApplicationPaused(bool paused) override;
};

}  // namespace PlumekGameplay
