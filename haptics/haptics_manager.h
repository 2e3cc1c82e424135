#pragma once
/// Short vibration pulses: one on every tap of a user-interface control, and whenever game code
/// asks through the facade (`Umbrella::Instance().Haptics()->Trigger(HapticType::LIGHT)`).
///
///   PlumekHaptics::Haptics::InstallHapticsServices();   // before the first scene: the start-up
///                                                       // then creates "Haptics" with the manager
///   haptics->Trigger(HapticsManager::HapticType::LIGHT);
///   haptics->TriggerBurst();                  // 15 MEDIUM pulses, random gaps below 0.1 s
///
/// The switch "haptic_enabled" lives in the save bucket "BUCKET_HAPTIC_MANAGER" (default on) and is
/// read at every use, so a change takes effect at the next pulse. Without a back end, without
/// support or with the switch off, no pulse is given.

#include <memory>
#include <string>

#include "core/umbrella/haptic_type.h"
#include "haptics/haptics_base.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace Engine {
class GameObject;
}

namespace PlumekHaptics::Haptics {

class HapticsManager : public Engine::Component {
public:
  using HapticType = PlumekHaptics::Haptics::HapticType;

  /// Save-data key of the switch.
  static constexpr const char* HAPTIC_ENABLED_KEY = "haptic_enabled";
  /// Controls whose scene object has this tag give no pulse when tapped.
  static constexpr const char* DONT_TRIGGER_HAPTIC_TAG = "DontTriggerHaptic";

  /// Takes this platform's back end (Android's on a phone, the desktop's elsewhere) and asks it
  /// once whether it is supported.
  void Initialise();
  /// Takes the given back end instead (tests, other devices); null leaves the manager silent.
  void Initialise(std::unique_ptr<HapticsBase> haptics);

  /// The stored switch, read at every call; true when nothing is stored or there is no save data.
  bool Enabled() const;
  /// Stores the switch; does nothing without save data.
  void SetEnabled(bool enabled);
  /// The back end's answer at Initialise; false before.
  bool Supported() const { return m_supported; }

  /// One pulse when there is a supported back end and the switch is on.
  void Trigger(HapticType type);
  /// Starts PlayBurstSequence as a routine of this component (it stops when the object goes).
  void TriggerBurst(int hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f,
                    HapticType hapticType = HapticType::MEDIUM);
  /// `hapticBurstAmount` pulses, each followed by a wait of `timeBetweenHaptics` × r game seconds,
  /// r uniform in [0, 1) from a generator seeded from the clock.
  Engine::Routine PlayBurstSequence(int hapticBurstAmount, float timeBetweenHaptics, HapticType hapticType);

  /// The back end, or null before Initialise.
  HapticsBase* Backend() const { return m_haptics.get(); }

  /// After the frame's input and user-interface step: a press that selected a control gives one
  /// SELECTION pulse through the facade, unless the control is tagged DONT_TRIGGER_HAPTIC_TAG.
  void OnLateUpdate() override;

private:
  std::unique_ptr<HapticsBase> m_haptics;
  bool m_supported = false;
};

/// Adds a manager to `hapticsObject` (the start-up's "Haptics" object), initialises it with this
/// platform's back end and installs it as the facade's haptics part (a second install is ignored).
Engine::Ref<HapticsManager> StartHaptics(Engine::GameObject& hapticsObject);

/// Fills the start-up's haptics slot with StartHaptics.
void InstallHapticsServices();

}  // namespace PlumekHaptics::Haptics
