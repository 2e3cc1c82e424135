#pragma once
// What the program plugs together: component types, engine systems, and the glue between window
// events, the renderer and the world.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/scene/status.h"

union SDL_Event;

namespace Engine {
class World;
class RenderContext;
}  // namespace Engine

namespace App {

/// The asset folder: CONVEYOR_ASSETS when set; else, for an installed program, the assets
/// installed with it (share/conveyor-game/assets beside its bin folder); else the source tree's
/// folder the program was built from.
std::filesystem::path AssetRoot();
/// Registers every component type that asset files may name.
void RegisterComponentTypes();
/// Adds the engine's systems to the world, in phase order; rendering draws into `context` once
/// it is open and PrepareRendering has run.
[[nodiscard]] Engine::Status AddSystems(Engine::World& world, Engine::RenderContext& context);
/// Clicks the active control whose scene object has this name; false when there is none. The
/// click is a tap at the control's centre when it can be (queued input), else a direct click.
bool PressControl(Engine::World& world, const std::string& name);
/// Clicks the named control directly, never through queued input (a recording's `press`).
bool ClickControl(Engine::World& world, const std::string& name);
/// Told of every direct click by name (a recorder); queued taps reach it as input instead.
void SetDirectClickObserver(std::function<void(const std::string&)> observer);
/// Readies the render system for the open context (once); fails with the reason.
Engine::Status PrepareRendering(Engine::World& world, Engine::RenderContext& context);
/// Draws the scene and the canvases of the current state now (headless screenshots).
void RenderNow(Engine::World& world);
/// Turns one window event into input, pause, resume or quit.
void HandleWindowEvent(const SDL_Event& event, Engine::World& world, bool& paused, bool& quit);

}  // namespace App
