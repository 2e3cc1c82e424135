/*
 * Passes each call straight to the manager and keeps no haptics state of its own, so support and
 * the enabled setting are always the manager's current answers.
 */
#include "haptics/haptics_access.h"

#include "haptics/haptics_manager.h"

namespace PlumekHaptics::Haptics {

HapticsAccess::HapticsAccess(HapticsManager* manager) : m_hapticsManager(manager) {}

// Every forwarded call resolves the reference here, which makes this the one place where a
// destroyed manager is detected.
HapticsManager& HapticsAccess::Manager() const { return m_hapticsManager.Checked(); }

void HapticsAccess::Trigger(HapticType hapticType) { Manager().Trigger(hapticType); }

void HapticsAccess::TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType) {
  Manager().TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType);
}

bool HapticsAccess::GetSupported() const { return Manager().Supported(); }
bool HapticsAccess::GetEnabled() const { return Manager().Enabled(); }
void HapticsAccess::SetEnabled(bool enabled) { Manager().SetEnabled(enabled); }

}  // namespace PlumekHaptics::Haptics
