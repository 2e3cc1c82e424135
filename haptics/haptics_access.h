#pragma once
/// The facade's haptics part, forwarding to one HapticsManager.

#include "core/umbrella/umbrella.h"
#include "platform/scene/object.h"

namespace PlumekHaptics::Haptics {

class HapticsManager;

class HapticsAccess final : public PlumekCore::Umbrella::HapticsAccess {
public:
  /// Forwards to `manager`; once the manager is destroyed every call throws MissingReferenceError.
  explicit HapticsAccess(HapticsManager* manager);

  void Trigger(HapticType hapticType) override;
  void TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType) override;
  bool GetSupported() const override;
  bool GetEnabled() const override;
  void SetEnabled(bool enabled) override;

  HapticsManager& Manager() const;

private:
  Engine::Ref<HapticsManager> m_hapticsManager;
};

}  // namespace PlumekHaptics::Haptics
