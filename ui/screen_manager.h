#pragma once
/// The stack of full-screen pages. Each screen is a fresh instance of a template loaded by
/// resource path and placed as the last child of the root canvas (drawn over what is there).
///
///   auto screens = UI::ScreenManager::Instance();
///   screens->SetRootCanvas(rootCanvas);                                // once, at start-up
///   screens->PushScreen("Prefabs/Screens/StartScreen", false);          // the first screen
///   screens->PushScreen("Prefabs/Screens/GameScreen", false);           // covers (deactivates) the top
///   screens->ReplaceScreen("Prefabs/Screens/StartScreen", false);       // destroys the old top
///   screens->PopScreen();                                               // needs two screens or more
///
/// Screens that leave the stack are destroyed at the end of the frame. Every limit is checked
/// before anything is instantiated, so a refused operation leaves nothing behind: a path naming no
/// screen template or a push before SetRootCanvas throws MissingReferenceError; ReplaceScreen and
/// ReplaceScreenAtStackLevel on an empty stack, and PopScreen with fewer than two screens, throw
/// InvalidOperationError; a negative stack level throws ArgumentError.
/// The screen a pop uncovers stays as the push left it (inactive); nothing reactivates it.
/// A screen destroyed from outside leaves the stack at the next change, before the limits are
/// checked, so it neither counts nor is deactivated as the previous screen.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/bootstrap/scene_singleton.h"
#include "platform/ui/canvas.h"
#include "ui/screen.h"

namespace UI {

class ScreenManager : public PlumekCore::SceneSingleton<ScreenManager> {
public:
  /// Bottom first; the back is the current screen.
  using ScreenStack = std::vector<Engine::Ref<Screen>>;

  /// Sets the root canvas and its scaler (the canvas scaler on the canvas's object, or none).
  void SetRootCanvas(const Engine::Ref<Engine::Canvas>& canvas);
  Engine::Ref<Engine::Canvas> GetCanvas() const { return m_canvas; }
  /// The scaler's reference resolution in canvas units; MissingReferenceError without a scaler.
  glm::vec2 GetCanvasRefResolution() const;
  /// Width and height of the root canvas's rectangle in canvas units.
  glm::vec2 GetCanvasResolution() const;

  /// The stack itself, bottom first.
  ScreenStack& GetScreenStack() { return m_screenStack; }
  int GetScreenStackCount() const { return static_cast<int>(m_screenStack.size()); }
  /// The top screen, or null when the stack is empty or the top was destroyed from outside.
  Engine::Ref<Screen> GetCurrentScreen() const;

  /// The Screen component on the root of the template at `screenName`; no instance is made.
  Engine::Ref<Screen> GetScreenModel(const std::string& screenName) const;

  /// Opens an instance of the model on top; `pushBehind` places it directly before the old top
  /// among the canvas's children (drawn beneath it). The old top is deactivated. Returns the instance.
  Engine::Ref<Screen> PushScreen(const std::string& screenName, bool pushBehind);
  Engine::Ref<Screen> PushScreen(const Engine::Ref<Screen>& screen, bool pushBehind);
  /// Replaces the top screen by an instance of the model (in its drawing place with `pushBehind`).
  Engine::Ref<Screen> ReplaceScreen(const std::string& screenName, bool pushBehind);
  Engine::Ref<Screen> ReplaceScreen(const Engine::Ref<Screen>& screen, bool pushBehind);
  /// Destroys every screen and opens the model's instance as the only one.
  Engine::Ref<Screen> ReplaceAllScreens(const std::string& screenName);
  Engine::Ref<Screen> ReplaceAllScreens(const Engine::Ref<Screen>& screen);
  /// Keeps the lowest `stackLevel` screens, destroys the others and opens an instance above them.
  void ReplaceScreenAtStackLevel(const std::string& screenName, int stackLevel);
  Engine::Ref<Screen> ReplaceScreenAtStackLevel(const Engine::Ref<Screen>& screen, int stackLevel);
  /// Closes and destroys the top screen.
  void PopScreen();

  /// The last step of every change: deactivates `prevScreen` (when there is one) and destroys,
  /// at the end of the frame, the screens the operation took off the stack.
  void DoScreenSwap(Screen* prevScreen, Screen* newScreen);

  static void DescribeFields(Engine::FieldList<ScreenManager>& f) {
    f.Field("m_canvas", &ScreenManager::m_canvas);
    f.Field("m_canvasScaler", &ScreenManager::m_canvasScaler);
  }

  Engine::Ref<Engine::Canvas> m_canvas;
  Engine::Ref<Engine::CanvasScaler> m_canvasScaler;

protected:
  void Init() override {}

private:
  void RequireCanvas() const;
  static void RequireModel(const Screen* screen);
  void RequireScreens(int needed, const char* operation) const;
  Screen* InstantiateUnderCanvas(const Screen& model);
  /// The top screen, or null when the stack is empty or its top was destroyed.
  Screen* Top() const;
  void DropDestroyedScreens();

  ScreenStack m_screenStack;
  std::vector<Engine::Ref<Screen>> m_screensToDestory;
};

}  // namespace UI
