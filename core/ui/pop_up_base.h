#pragma once
/// The base of every pop-up: opened from a template over everything on the pop-up canvas,
/// counted while it lives, closed by its own controls or the back key, destroyed after an
/// optional "Outro" animation.
///
///   auto popup = PlumekCore::UI::PopUpBase::ShowPopup<PlumekCore::UI::PopUpInfo>(
///       "Prefabs/InfoPopUp", [&closed] { closed = true; });   // null without a pop-up canvas
///
/// Life: InitialiseBase (counted, PopUpShown, listens to the back key) → Close (closing sound;
/// "Outro" if the animator has it) → closed callback → destroyed at the end of the frame
/// (uncounted, PopUpClosed). A second Close while closing is ignored; a pop-up that was never
/// initialised is never counted. An Outro that cannot go on (animator disabled, object
/// deactivated, or no end a second after its length) gives way to the closing step.

#include <functional>
#include <string>

#include "core/bootstrap/base_behaviour.h"
#include "core/ui/ui_animator.h"
#include "platform/assets/assets.h"
#include "platform/scene/world.h"

namespace PlumekCore::UI {

class PopUpBase : public BaseBehaviour {
public:
  static constexpr const char* ANIM_INTRO = "Intro";  ///< Opening state; nothing plays it.
  static constexpr const char* ANIM_OUTRO = "Outro";  ///< Closing state.

  /// Opens the template at a resource path; throws MissingReferenceError when there is none.
  template <class T>
  static Engine::Ref<T> ShowPopup(const std::string& resourcePath, std::function<void()> closedCallback);
  /// Opens an instance of `popupTemplate` (made at the scene root, then placed).
  template <class T>
  static Engine::Ref<T> ShowPopup(const Engine::Ref<Engine::GameObject>& popupTemplate, std::function<void()> closedCallback);
  /// Places an instance as the last child of the pop-up canvas and initialises its T component.
  /// None when there is no canvas or instance (then nothing is placed), or no T component.
  template <class T>
  static Engine::Ref<T> InitialisePopup(const Engine::Ref<Engine::GameObject>& instance, std::function<void()> closedCallback);

  /// Counts the pop-up, finds its animator, announces it and listens to the back key.
  void InitialiseBase(std::function<void()> closedCallback);
  static bool IsTherePopupActive() { return NumPopupsActive() > 0; }
  static int NumPopupsActive();

  /// Handler of the template's close controls.
  void OnClosedPopUpPressed() { Close(); }
  /// Closes the pop-up (see the header comment); ignored while already closing.
  void Close();
  bool IsClosing() const { return m_closing; }
  bool IsInitialised() const { return m_initialised; }
  /// Whether the back key may close this pop-up.
  virtual bool AllowHardBackButtonPress() { return true; }
  /// Back key: closes this pop-up when it is the only one open and allows it.
  void HandleBackPressed();
  void OnDestroyed() override;

protected:
  PopUpBase() = default;

private:
  /// Makes `instance` the last child of the pop-up canvas; false without canvas or instance.
  static bool PlaceOnCanvas(Engine::GameObject* instance);
  void ClosingStep();
  /// Falls back to the closing step when the Outro stalls: its animator or controller is
  /// disabled or gone, the pop-up's object is inactive, or it has not ended after its length
  /// plus OUTRO_MARGIN_SECONDS.
  void WatchOutro(UIAnimator& animator);
  bool OutroCanProgress() const;
  static Engine::Routine WatchOutroRoutine(Engine::Ref<PopUpBase> self, float timeout);

  static constexpr float OUTRO_MARGIN_SECONDS = 1.0f;

  std::function<void()> m_closedcallback;
  Engine::Ref<UIAnimator> m_uiAnimator;
  bool m_initialised = false;
  bool m_closing = false;
  bool m_closed = false;
};

// --- templates ---------------------------------------------------------------------------------

template <class T>
Engine::Ref<T> PopUpBase::ShowPopup(const std::string& resourcePath, std::function<void()> closedCallback) {
  auto popupTemplate = Engine::Assets::LoadTemplate(resourcePath);
  if (!popupTemplate)
    throw Engine::MissingReferenceError("no pop-up template at \"" + resourcePath + "\": " + popupTemplate.Error());
  return ShowPopup<T>(*popupTemplate, std::move(closedCallback));
}

template <class T>
Engine::Ref<T> PopUpBase::ShowPopup(const Engine::Ref<Engine::GameObject>& popupTemplate, std::function<void()> closedCallback) {
  if (popupTemplate == nullptr) throw Engine::MissingReferenceError("pop-up template is none");
  auto instance = Engine::World::Current().Instantiate(*popupTemplate);
  return InitialisePopup<T>(instance, std::move(closedCallback));
}

template <class T>
Engine::Ref<T> PopUpBase::InitialisePopup(const Engine::Ref<Engine::GameObject>& instance, std::function<void()> closedCallback) {
  if (!PlaceOnCanvas(instance.Get())) return nullptr;
  auto popup = instance->GetComponent<T>();
  if (popup) popup->InitialiseBase(std::move(closedCallback));
  return popup;
}

}  // namespace PlumekCore::UI
