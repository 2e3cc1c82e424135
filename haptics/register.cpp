/*
 * Hands HapticsManager's type to the engine's component registry in a single call.
 */
#include "haptics/register.h"

#include "haptics/haptics_manager.h"
#include "platform/scene/component_type.h"

namespace PlumekHaptics::Haptics {

void RegisterHapticsComponents() { Engine::ComponentRegistry::Register<HapticsManager>(); }

}  // namespace PlumekHaptics::Haptics
