/*
 * Keeps a stack of screen instances under one root canvas and swaps them as pages open and close.
 * A change asked for by name first loads the template's Screen as the model, then joins the
 * overload that takes a model. That overload checks its preconditions, drops dead entries,
 * instantiates the model, edits the stack and ends in DoScreenSwap. Screens taken off the stack
 * wait in m_screensToDestory until that last call destroys them.
 */
#include "ui/screen_manager.h"

#include "platform/assets/assets.h"
#include "platform/scene/errors.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace UI {

void ScreenManager::SetRootCanvas(const Engine::Ref<Engine::Canvas>& canvas) {
  if (!canvas) throw Engine::MissingReferenceError("SetRootCanvas: the canvas is none");
  m_canvas = canvas;
  // Screens already open are not moved when another canvas is set; only later instances go under
  // it.
  m_canvasScaler = canvas->GetComponent<Engine::CanvasScaler>();
}

glm::vec2 ScreenManager::GetCanvasRefResolution() const { return m_canvasScaler->ReferenceResolution(); }

glm::vec2 ScreenManager::GetCanvasResolution() const {
  Engine::Canvas& canvas = m_canvas.Checked();
  if (canvas.IsRootCanvas()) return canvas.RootPlacement().rect.size;
  auto rect = canvas.GetComponent<Engine::RectTransform>();
  if (rect == nullptr) throw Engine::MissingReferenceError("the root canvas has no rectangle transform");
  return rect->GetRect().size;
}

Engine::Ref<Screen> ScreenManager::GetCurrentScreen() const { return Top(); }

Screen* ScreenManager::Top() const { return m_screenStack.empty() ? nullptr : m_screenStack.back().Get(); }

void ScreenManager::DropDestroyedScreens() {
  // A screen destroyed behind the manager's back (a scene unload, a stray Destroy) is gone for good;
  // keeping its entry would make it the "previous" screen of the next change and count it in the limits.
  std::erase_if(m_screenStack, [](const Engine::Ref<Screen>& screen) { return !screen; });
}

Engine::Ref<Screen> ScreenManager::GetScreenModel(const std::string& screenName) const {
  auto root = Engine::Assets::LoadTemplate(screenName);
  if (!root) throw Engine::MissingReferenceError("no screen template \"" + screenName + "\": " + root.Error());
  auto screen = (*root)->GetComponent<Screen>();
  if (screen == nullptr)
    throw Engine::MissingReferenceError("template \"" + screenName + "\" has no Screen on its root object");
  return screen.Get();
}

void ScreenManager::RequireCanvas() const {
  if (!m_canvas) throw Engine::MissingReferenceError("no root canvas: SetRootCanvas comes before the first screen");
}

void ScreenManager::RequireModel(const Screen* screen) {
  if (screen == nullptr) throw Engine::MissingReferenceError("the screen model is none");
}

void ScreenManager::RequireScreens(int needed, const char* operation) const {
  // PopScreen asks for 2, so with one screen on the stack 1 < 2 throws and the last page cannot be
  // popped away.
  if (GetScreenStackCount() < needed)
    throw Engine::InvalidOperationError(std::string(operation) + " needs " + std::to_string(needed) +
                                        " screen(s) on the stack, it holds " + std::to_string(GetScreenStackCount()));
}

Screen* ScreenManager::InstantiateUnderCanvas(const Screen& model) {
  // The local placement is kept relative to the canvas, as the template was laid out.
  auto copy = Engine::World::Current().Instantiate(model.GetGameObject(), &m_canvas->GetTransform(), false);
  auto instance = copy->GetComponent<Screen>();
  if (instance == nullptr) throw Engine::MissingReferenceError("the screen instance has no Screen");
  return instance.Get();
}

Engine::Ref<Screen> ScreenManager::PushScreen(const std::string& screenName, bool pushBehind) {
  return PushScreen(GetScreenModel(screenName), pushBehind);
}

Engine::Ref<Screen> ScreenManager::PushScreen(const Engine::Ref<Screen>& screen, bool pushBehind) {
  RequireModel(screen.Get());
  RequireCanvas();
  DropDestroyedScreens();
  // Read after the drop, so prev is a live screen or, on an empty stack, null.
  Screen* prev = Top();
  Screen* instance = InstantiateUnderCanvas(*screen);
  m_screenStack.emplace_back(instance);
  // The instance starts as the last child, and taking prev's index moves prev up by one: with prev
  // at 2 and the instance at 3, they end as instance 2, prev 3. The first push has no prev to go
  // behind.
  if (pushBehind && prev != nullptr) instance->GetTransform().SetSiblingIndex(prev->GetTransform().SiblingIndex());
  DoScreenSwap(prev, instance);
  return instance;
}

Engine::Ref<Screen> ScreenManager::ReplaceScreen(const std::string& screenName, bool pushBehind) {
  return ReplaceScreen(GetScreenModel(screenName), pushBehind);
}

Engine::Ref<Screen> ScreenManager::ReplaceScreen(const Engine::Ref<Screen>& screen, bool pushBehind) {
  RequireModel(screen.Get());
  RequireCanvas();
  DropDestroyedScreens();
  RequireScreens(1, "ReplaceScreen");
  Screen* prev = Top();
  Screen* instance = InstantiateUnderCanvas(*screen);
  // The old top leaves the stack only once the instance exists, so a throw while instantiating
  // keeps it open. prev needs no null check below: dead entries are gone and the count is at least
  // one.
  m_screenStack.pop_back();
  if (pushBehind) instance->GetTransform().SetSiblingIndex(prev->GetTransform().SiblingIndex());
  m_screensToDestory.emplace_back(prev);
  m_screenStack.emplace_back(instance);
  DoScreenSwap(prev, instance);
  return instance;
}

Engine::Ref<Screen> ScreenManager::ReplaceAllScreens(const std::string& screenName) {
  return ReplaceScreenAtStackLevel(GetScreenModel(screenName), 0);
}

Engine::Ref<Screen> ScreenManager::ReplaceAllScreens(const Engine::Ref<Screen>& screen) { return ReplaceScreenAtStackLevel(screen, 0); }

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& screenName, int stackLevel) {
  ReplaceScreenAtStackLevel(GetScreenModel(screenName), stackLevel);
}

Engine::Ref<Screen> ScreenManager::ReplaceScreenAtStackLevel(const Engine::Ref<Screen>& screen, int stackLevel) {
  RequireModel(screen.Get());
  RequireCanvas();
  if (stackLevel < 0)
    throw Engine::ArgumentError("ReplaceScreenAtStackLevel: stack level " + std::to_string(stackLevel) + " is negative");
  DropDestroyedScreens();
  RequireScreens(1, "ReplaceScreenAtStackLevel");
  Screen* prev = Top();
  Screen* instance = InstantiateUnderCanvas(*screen);
  // With 4 screens and level 1, three are taken off and the new one becomes the second. Level 0
  // empties the stack first; a level at or above the count takes nothing off, so the call acts
  // like a push in front.
  while (GetScreenStackCount() > stackLevel) {
    m_screensToDestory.push_back(m_screenStack.back());
    m_screenStack.pop_back();
  }
  m_screenStack.emplace_back(instance);
  DoScreenSwap(prev, instance);
  return instance;
}

void ScreenManager::PopScreen() {
  DropDestroyedScreens();
  RequireScreens(2, "PopScreen");
  Screen* prev = Top();
  m_screenStack.pop_back();
  Screen* next = Top();
  m_screensToDestory.emplace_back(prev);
  DoScreenSwap(prev, next);
}

void ScreenManager::DoScreenSwap(Screen* prevScreen, Screen* newScreen) {
  // Destruction waits for the end of the frame, so deactivating is what takes a replaced or popped
  // top out of use at once. After a push the list below is empty, and prev is only covered.
  if (prevScreen != nullptr) prevScreen->GetGameObject().SetActive(false);
  for (const Engine::Ref<Screen>& screen : m_screensToDestory)
    if (Screen* live = screen.Get()) Engine::Destroy(&live->GetGameObject());
  // Emptied so that the next change does not destroy these screens again.
  m_screensToDestory.clear();
}

}  // namespace UI
