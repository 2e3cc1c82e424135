#pragma once
/// Presses on the user interface: hit testing, pointer notifications and the selected element.
///
/// Components take notifications by implementing the handler interfaces:
///   class TouchArea : public Engine::Component, public Engine::IPointerDownHandler,
///                     public Engine::IPointerUpHandler {
///   public:
///     void OnPointerDown(const Engine::PointerEventData& data) override { m_held = true; }
///     void OnPointerUp(const Engine::PointerEventData& data) override { m_held = false; }
///     bool m_held = false;
///   };
/// A press hits the topmost raycast-target graphic under the finger (later siblings and their
/// children before earlier ones, higher canvases first) and goes to the first object from there
/// up through the parents with an active, enabled handler; every handler component of that object
/// is called. The release goes to the object that took the press, wherever the finger is lifted;
/// a click follows when the finger is lifted over the same click handler. Each finger has its own
/// press. Pressing selects the pressed control (a Selectable), or clears the selection.

#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace Engine {

class GameObject;

/// What a notification says about the pointer.
struct PointerEventData {
  int pointerId = 0;                 ///< Finger id.
  glm::vec2 position{0.0f};          ///< Pixels, bottom-left origin.
  glm::vec2 pressPosition{0.0f};     ///< Where the press began.
  Ref<GameObject> pointerPress;      ///< The object that took the press (set for up and click).
  Ref<GameObject> hitObject;         ///< The graphic's object under the pointer now, or none.
};

class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Runs after the every-frame hooks: replays this frame's pointer changes against the canvases.
class EventSystem : public WorldSystem {
public:
  /// The live world's event system, or null.
  static EventSystem* Current();

  void UserInterface() override;

  /// The selected control's object (the control last pressed), or null.
  Ref<GameObject> CurrentSelected() const { return m_selected; }
  /// The control the primary pointer pressed this frame: the selected element when the pointer
  /// went down this frame and that element carries a selectable control; null otherwise (no press,
  /// a press on empty screen or on plain text). Valid from the after-update hooks on.
  static Ref<GameObject> ControlPressedThisFrame();
  void SetSelected(GameObject* object) { m_selected = object; }

  /// The object of the topmost raycast-target graphic at `screen` pixels, or null. Lays out first.
  Ref<GameObject> RaycastTop(glm::vec2 screen);
  /// True when a raycast target lies under `screen` pixels.
  bool IsPointerOverObject(glm::vec2 screen) { return bool(RaycastTop(screen)); }

  /// Presses and releases the active control whose scene object is named `name` (the first found,
  /// topmost canvas first): down, selection, up and click, delivered to that object directly.
  /// False when no active object of that name carries an enabled click handler.
  bool ClickObjectNamed(const std::string& name);

  /// The first object from `start` up through its parents with an active, enabled handler of
  /// interface I, or null.
  template <class I>
  static Ref<GameObject> FindHandler(const Ref<GameObject>& start);

private:
  struct Press {
    Ref<GameObject> press;   // took the down (or the click handler when nothing took it)
    Ref<GameObject> click;   // the click handler under the press
    glm::vec2 pressPosition{0.0f};
  };
  void Down(const PointerEvent& e);
  void Up(const PointerEvent& e);
  void Select(const Ref<GameObject>& hit);
  std::unordered_map<int, Press> m_presses;
  Ref<GameObject> m_selected;
};

}  // namespace Engine

#include "platform/scene/game_object.h"

namespace Engine {
template <class I>
Ref<GameObject> EventSystem::FindHandler(const Ref<GameObject>& start) {
  for (const Transform* t = start ? &start->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
    for (const auto& c : t->Owner().Components())
      if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr) return &t->Owner();
  }
  return nullptr;
}
}  // namespace Engine
