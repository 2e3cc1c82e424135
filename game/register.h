#pragma once
/// Makes the game's component types and the methods its designer data calls known to the engine,
/// so scene and template files can name them.

/// Registers every component class of the game and its designer-callable methods.
void RegisterGameComponents();
