#pragma once
/// Registers every component type of the gameplay toolkit (and its bindable methods) so asset
/// files can name them: the one place a new toolkit component is added.

namespace PlumekGameplay {

/// Analytics, bank, resources, touch input, balance widgets, level pieces, splines, patterns,
/// utilities, experience, score, ranking, timer and typewriter; safe to call more than once.
void RegisterGameplayComponents();

}  // namespace PlumekGameplay
