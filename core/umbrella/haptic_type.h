#pragma once
/// Kinds of haptic pulse. Declared here, below the haptics layer, so that the facade can name them;
/// the haptics manager uses this type as its HapticType.

#include <cstdint>

#include "platform/scene/enum_range.h"

namespace PlumekHaptics::Haptics {

enum class HapticType : std::int32_t {
  SELECTION = 0,
  LIGHT = 1,
  MEDIUM = 2,
  HEAVY = 3,
  NOTIFICATION = 4,
  SUCCESS = 5,
  WARNING = 6,
  FAIL = 7,
};

}  // namespace PlumekHaptics::Haptics

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(PlumekHaptics::Haptics::HapticType, SELECTION, LIGHT, MEDIUM, HEAVY, NOTIFICATION, SUCCESS, WARNING, FAIL)
