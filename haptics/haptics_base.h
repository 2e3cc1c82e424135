#pragma once
/// The platform side of a haptic pulse: one back end per kind of device behind one base.

namespace PlumekHaptics::Haptics {

class HapticsBase {
public:
  virtual ~HapticsBase() = default;
  /// Whether this device can give pulses at all; the manager asks once.
  virtual bool IsSupported() = 0;
  /// Gives one pulse; `type` is a HapticType value (0..7), which a back end may ignore.
  virtual void Trigger(int type) = 0;
};

}  // namespace PlumekHaptics::Haptics
