#pragma once
/// Makes the haptics library's component types known to asset files.

namespace PlumekHaptics::Haptics {

/// Registers HapticsManager with the component registry; safe to call more than once.
void RegisterHapticsComponents();

}  // namespace PlumekHaptics::Haptics
