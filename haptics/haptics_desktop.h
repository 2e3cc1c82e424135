#pragma once
/// The desktop back end: rumbles the first SDL game controller when one is connected and counts
/// every pulse, controller or not (the run report shows the count). The browser build uses it too,
/// with the phone's vibration motor (navigator.vibrate) in place of the controller.

#include <array>
#include <cstdint>

#include "haptics/haptics_base.h"

struct _SDL_GameController;

namespace PlumekHaptics::Haptics {

class HapticsDesktop final : public HapticsBase {
public:
  /// Number of kinds of pulse (HapticType SELECTION 0 .. FAIL 7).
  static constexpr int TYPE_COUNT = 8;

  HapticsDesktop() = default;
  ~HapticsDesktop() override;
  HapticsDesktop(const HapticsDesktop&) = delete;
  HapticsDesktop& operator=(const HapticsDesktop&) = delete;

  /// Always true: a pulse is counted even without a controller.
  bool IsSupported() override { return true; }
  /// Counts the pulse and rumbles the controller for the type's strength and length; a type
  /// outside 0..7 rumbles like SELECTION.
  void Trigger(int type) override;

  /// Pulses given by every desktop back end since start (or the last reset of the test world).
  static int64_t PulseCount();
  /// Pulses of one type (0..7); 0 for a type outside that range.
  static int64_t PulseCount(int type);

private:
  void Rumble(int type);
  bool OpenController();

  bool m_sdlTried = false;
  bool m_sdlReady = false;
  _SDL_GameController* m_controller = nullptr;
};

}  // namespace PlumekHaptics::Haptics
