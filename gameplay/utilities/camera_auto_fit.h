#pragma once
/// Fits the camera on its object to the reference aspect ratio 0.56097174 (width over height),
/// centred, with bars above and below or left and right; once, on the first frame.

#include "platform/scene/component.h"

namespace PlumekGameplay {

class CameraAutoFit : public Engine::Component {
public:
  static constexpr float REFERENCE_ASPECT = 0.56097174f;
  void OnFirstFrame() override;
};

}  // namespace PlumekGameplay
