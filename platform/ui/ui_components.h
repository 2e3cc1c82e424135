#pragma once
/// Registration of the user-interface component types, so asset files can name them.

namespace Engine {

/// Registers RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text, Selectable, Button and
/// VerticalLayoutGroup, and the bindable methods of the controls. Safe to call more than once.
void RegisterUiComponents();

}  // namespace Engine
