#pragma once
/// Registers the gameplay toolkit's component types so asset files can name them.

namespace PlumekGameplay {

/// The bank, resources, touch input, balance widgets and level pieces (analytics registers itself
/// apart).
void RegisterGameplayComponents();

}  // namespace PlumekGameplay
