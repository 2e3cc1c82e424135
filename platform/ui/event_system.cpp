/*
 * Turns pointer events into selection changes and handler calls on interface objects, and holds
 * the behaviour of the basic controls. Each frame the layout is updated, then Down finds the
 * topmost graphic under the pointer and records a press per finger, which the matching Up consumes
 * to deliver the release and perhaps a click. A click reaches Button::Press, which runs the
 * designer-bound calls and then the code event. ClickObjectNamed sends the same sequence to an
 * object found by name, without a pointer or a hit test.
 */
#include "platform/ui/event_system.h"

#include <cmath>

#include <glm/mat3x3.hpp>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_layout.h"

namespace Engine {

namespace {

// Calls `body` on every active, enabled component of `object` implementing I, each at a hook
// boundary so one failing handler does not stop the others.
template <class I, class F>
void Execute(EngineKey key, GameObject* object, const char* hook, F&& body) {
  if (object == nullptr) return;
  // References are collected before any handler runs, because a handler may change the component
  // list being walked. The loop then checks each again, so one destroyed or disabled by an earlier
  // handler is skipped.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->Components())
    if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr) targets.emplace_back(c.get());
  World* world = World::CurrentOrNull();
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    I* handler = dynamic_cast<I*>(c);
    if (world != nullptr) world->RunHook(key, *c, hook, [&] { body(*handler); });
    else body(*handler);
  }
}

bool Hits(const UiElement& element, glm::vec2 screen) {
  const Affine2D& m = element.placement.toScreen;
  float det = glm::determinant(m);
  if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
  // The point is taken into the element's own space, so rotated elements test exactly. With scale
  // 2 and offset (100, 100), screen (120, 100) becomes local (10, 0).
  glm::vec2 local = Apply(glm::inverse(m), screen);
  return element.placement.rect.Contains(local);
}

}  // namespace

EventSystem* EventSystem::Current() {
  World* world = World::CurrentOrNull();
  return world != nullptr ? world->GetSystem<EventSystem>() : nullptr;
}

Ref<GameObject> EventSystem::RaycastTop(glm::vec2 screen) {
  const auto& elements = UiLayout::Update();
  // Walks backwards because later elements draw on top. The first graphic hit ends the search even
  // if it handles no events, so it shields whatever lies beneath.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Graphic* graphic = it->graphic.Get();
    if (graphic == nullptr || !graphic->m_raycastTarget || !it->blocksRaycasts || !graphic->IsActiveAndEnabled())
      continue;
    if (Hits(*it, screen)) return &graphic->GetGameObject();
  }
  return nullptr;
}

void EventSystem::UserInterface() {
  // Every frame, pressed or not: layout groups arrange and canvases notice screen changes.
  UiLayout::Update();
  for (const PointerEvent& e : Input::FrameEvents()) {
    if (e.kind == PointerEvent::Kind::DOWN) Down(e);
    else if (e.kind == PointerEvent::Kind::UP) Up(e);
  }
}

void EventSystem::Select(const Ref<GameObject>& hit) {
  auto control = FindHandler<Selectable>(hit);
  // Pressing anything but the selected control clears the selection first; the new control then
  // takes it only if one of its Selectables is enabled and interactable.
  if (control != m_selected.Get()) m_selected = nullptr;
  if (control == nullptr) return;
  for (const auto& s : control->GetComponents<Selectable>())
    if (s->IsActiveAndEnabled() && s->IsInteractable()) {
      m_selected = control;
      return;
    }
}

void EventSystem::Down(const PointerEvent& e) {
  auto hit = RaycastTop(e.position);
  PointerEventData data;
  data.pointerId = e.fingerId;
  data.position = data.pressPosition = e.position;
  data.hitObject = hit;
  Press press;
  press.pressPosition = e.position;
  press.click = FindHandler<IPointerClickHandler>(hit);
  auto taker = FindHandler<IPointerDownHandler>(hit);
  // An object that handles only clicks still becomes the pressed object and so receives the
  // release, but it gets no OnPointerDown because the call below uses taker.
  press.press = taker ? taker : press.click;
  m_presses[e.fingerId] = press;
  // The selection is settled before the handlers run, so a handler reading it sees this press.
  Select(hit);
  data.pointerPress = press.press;
  Execute<IPointerDownHandler>(Key(), taker.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Up(const PointerEvent& e) {
  auto it = m_presses.find(e.fingerId);
  if (it == m_presses.end()) return;  // pressed before the event system existed
  Press press = it->second;
  // The press is copied and removed before handlers run, so each recorded press is released at
  // most once.
  m_presses.erase(it);
  auto hit = RaycastTop(e.position);
  PointerEventData data;
  data.pointerId = e.fingerId;
  data.position = e.position;
  data.pressPosition = press.pressPosition;
  data.pointerPress = press.press;
  data.hitObject = hit;
  Execute<IPointerUpHandler>(Key(), press.press.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // Read after the up handlers, since one of them may have destroyed the object. A click also
  // needs the release to resolve to the same click handler as the press; sliding off to another
  // control gives OnPointerUp alone.
  GameObject* click = press.click.Get();
  if (click != nullptr && FindHandler<IPointerClickHandler>(hit) == click)
    Execute<IPointerClickHandler>(Key(), click, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

bool EventSystem::ClickObjectNamed(const std::string& name) {
  UiLayout::Update();
  GameObject* found = nullptr;
  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  // Depth first, parent before children, starting from the canvas drawn last. Inactive subtrees
  // are skipped, and an object with the right name but no click handler of its own does not stop
  // the search from going into its children.
  std::function<void(GameObject&)> search = [&](GameObject& object) {
    if (found != nullptr || !object.ActiveInHierarchy()) return;
    if (object.Name() == name && FindHandler<IPointerClickHandler>(&object) == &object) {
      found = &object;
      return;
    }
    for (Transform* child : object.GetTransform().Children()) search(child->Owner());
  };
  for (auto it = canvases.rbegin(); it != canvases.rend() && found == nullptr; ++it) search((*it)->GetGameObject());
  if (found == nullptr) return false;

  // Held as a reference because handlers run three times below; if one destroys the object, Get
  // gives null and Execute does nothing.
  Ref<GameObject> target = found;
  glm::vec2 centre{0.0f};
  if (auto rt = found->GetComponent<RectTransform>()) centre = rt->ScreenRect().Center();
  PointerEventData data;
  data.pointerId = -1;
  data.position = data.pressPosition = centre;
  data.hitObject = target;
  data.pointerPress = target;
  Select(found);
  Execute<IPointerDownHandler>(Key(), target.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  Execute<IPointerUpHandler>(Key(), target.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  Execute<IPointerClickHandler>(Key(), target.Get(), "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  return true;
}

// --- controls ------------------------------------------------------------------------------------

void Selectable::DescribeFields(FieldList<Selectable>& f) { f.Field("m_interactable", &Selectable::m_interactable); }

// Both the control's own flag and the groups above it must allow interaction.
bool Selectable::IsInteractable() const { return m_interactable && UiLayout::GroupsAllowInteraction(GetGameObject()); }

void Selectable::OnPointerDown(const PointerEventData&) {
  // The event system has already selected this control when it can be.
}

void Button::DescribeFields(FieldList<Button>& f) {
  f.Inherit<Selectable>();
  f.Field("m_onClick", &Button::m_onClick);
}

void Button::Press() {
  // Checked here because the event system delivers clicks without testing interactability, and
  // direct callers of Press get the same gate.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  m_onClick.Invoke(*this);
  OnClick.Raise();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

Ref<GameObject> EventSystem::ControlPressedThisFrame() {
  if (!Input::PointerWentDown()) return nullptr;
  EventSystem* events = Current();
  if (events == nullptr) return nullptr;
  // Reads the selection that Down settles, so call this after UserInterface has handled the
  // frame's events; earlier in the frame it would still show the previous selection.
  Ref<GameObject> element = events->CurrentSelected();
  if (!element || element->GetComponent<Selectable>() == nullptr) return nullptr;
  return element;
}

}  // namespace Engine
