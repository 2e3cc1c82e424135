#pragma once
/// Registers the core's component types, so asset files can name them.

namespace PlumekCore {

/// Registers every component type of the core with the engine; safe to call more than once.
void RegisterCoreComponents();

}  // namespace PlumekCore
