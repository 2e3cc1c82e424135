#pragma once
// A headless world with input, the event system and helpers to build canvases.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

class UiTest : public ::testing::Test {
protected:
  UiTest() {
    world.AddSystem<InputSystem>();
    events = &world.AddSystem<EventSystem>();
    Screen::SetSize(720, 1280);
  }

  /// A root canvas with a 720 x 1280 scaler.
  Ref<GameObject> MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->m_sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>();
    return go;
  }

  /// An element with an image, `size` canvas units, its centre at `centre` from the parent's centre.
  Ref<GameObject> MakeImage(const std::string& name, const Ref<GameObject>& parent, glm::vec2 centre, glm::vec2 size) {
    auto go = GameObject::Create(name, &parent->GetTransform());
    auto rt = go->AddComponent<RectTransform>();
    rt->m_sizeDelta = size;
    rt->SetAnchoredPosition(centre);
    go->AddComponent<Image>();
    return go;
  }

  void Tap(glm::vec2 at, int finger = 0) {
    Input::QueueDown(finger, at);
    Input::QueueUp(finger);
    world.Step();
  }

  TestWorld world;
  EventSystem* events = nullptr;
};

/// Records every notification it gets as "name:kind:finger".
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
  static inline std::vector<std::string> s_log;
  void OnPointerDown(const PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Add("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Add("click", d); }

private:
  void Add(const char* kind, const PointerEventData& d) {
    s_log.push_back(GetGameObject().Name() + ":" + kind + ":" + std::to_string(d.pointerId));
  }
};

}  // namespace Engine
