#pragma once
/// Makes the gameplay toolkit's component types known to asset files.

namespace PlumekGameplay {

/// Registers the spline, pattern, utility, experience, score, ranking, timer and typewriter
/// components (and their bindable methods); safe to call more than once.
void RegisterToolkitComponents();

}  // namespace PlumekGameplay
