#pragma once
/// Hands the user interface's draw list to the renderer's 2D overlay.

namespace Engine {

struct UiDrawList;
class Renderer;

/// Queues every command of `list` on the renderer's overlay, in order; call before RenderOverlay().
void SubmitUiDrawList(const UiDrawList& list, Renderer& renderer);

/// Builds this frame's user interface and queues it on the renderer's overlay.
void RenderUserInterface(Renderer& renderer);

}  // namespace Engine
