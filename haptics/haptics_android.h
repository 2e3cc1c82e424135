#pragma once
/// The phone back end: every pulse is the system's standard key-press feedback on the player's
/// view, whatever type is asked for. Built only for Android.

#ifdef __ANDROID__

#include <jni.h>

#include "haptics/haptics_base.h"

namespace PlumekHaptics::Haptics {

class HapticsAndroid final : public HapticsBase {
public:
  /// Reads HapticFeedbackConstants.VIRTUAL_KEY and takes the current activity's content view.
  HapticsAndroid();
  ~HapticsAndroid() override;
  HapticsAndroid(const HapticsAndroid&) = delete;
  HapticsAndroid& operator=(const HapticsAndroid&) = delete;

  bool IsSupported() override { return true; }
  /// Calls View.performHapticFeedback(VIRTUAL_KEY); `type` is not used.
  void Trigger(int type) override;

  int HapticFeedbackConstantsKey = 0;
  jobject PlayerView = nullptr;  ///< Global reference to the activity's view; null when none.
};

}  // namespace PlumekHaptics::Haptics

#endif  // __ANDROID__
