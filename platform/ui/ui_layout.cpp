/*
 * Walks the tree under each root canvas depth first and fills one shared list with the active
 * graphics, in drawing order. Placement, opacity and raycast blocking are handed down from parent
 * to child on the way. Canvases whose screen, safe area or scale changed are noted during the
 * walks and their handlers are told only afterwards. Whether controls may be used is answered
 * separately, by climbing from an object to its ancestors.
 */
#include "platform/ui/ui_layout.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reset_list.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"

namespace Engine {

namespace {

// Update() clears and refills this one list, so a reference returned earlier shows the new
// contents, while pointers to its elements must not be kept across calls.
std::vector<UiElement>& List() {
  static std::vector<UiElement> s_list = [] {
    ResetList::Add([] { List().clear(); });
    return std::vector<UiElement>{};
  }();
  return s_list;
}

struct Walk {
  std::vector<UiElement>& out;
  float pixelsPerUnit;
  int canvasIndex;

  // Alpha and blocks are passed by value, so a group affects its own object and descendants but
  // not siblings. Under a parent at 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores parent
  // groups.
  void Visit(GameObject& object, const UiPlacement& placement, float alpha, bool blocks) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& group : object.GetComponents<CanvasGroup>()) {
      if (!group->IsActiveAndEnabled()) continue;
      if (group->m_ignoreParentGroups) {
        alpha = group->m_alpha;
        blocks = group->m_blocksRaycasts;
      } else {
        alpha *= group->m_alpha;
        blocks = blocks && group->m_blocksRaycasts;
      }
    }
    for (const auto& graphic : object.GetComponents<Graphic>())
      if (graphic->IsActiveAndEnabled()) {
        graphic->OnLaidOut(placement, pixelsPerUnit);
        out.push_back(UiElement{Ref<Graphic>(graphic), placement, alpha, blocks, pixelsPerUnit, canvasIndex});
      }
    // Arranging comes before the loop over the children, so that PlaceChild works from what the
    // group has set.
    for (const auto& group : object.GetComponents<VerticalLayoutGroup>())
      if (group->IsActiveAndEnabled()) group->Arrange(placement.rect);
    for (Transform* child : object.GetTransform().Children())
      Visit(child->Owner(), PlaceChild(placement, child->Owner()), alpha, blocks);
  }
};

}  // namespace

const std::vector<UiElement>& UiLayout::Update() {
  std::vector<UiElement>& list = List();
  list.clear();
  std::vector<Canvas*> changed;
  std::vector<Canvas*> roots = Canvas::RootCanvases();
  for (size_t i = 0; i < roots.size(); ++i) {
    Canvas& canvas = *roots[i];
    float scale = canvas.ScaleFactor();
    glm::ivec2 screen{Screen::Width(), Screen::Height()};
    Rect safe = Screen::SafeArea();
    // A last scale of 0 marks a canvas that has not been laid out yet, so its first pass reports
    // no change.
    if (canvas.m_lastScale != 0.0f &&
        (screen != canvas.m_lastScreen || !(safe == canvas.m_lastSafeArea) || scale != canvas.m_lastScale))
      changed.push_back(&canvas);
    canvas.m_lastScreen = screen;
    canvas.m_lastSafeArea = safe;
    canvas.m_lastScale = scale;
    Walk walk{list, scale, static_cast<int>(i)};
    walk.Visit(canvas.GetGameObject(), canvas.RootPlacement(), 1.0f, true);
  }
  if (!changed.empty()) {
    World* world = World::CurrentOrNull();
    // Handlers run after every canvas has been walked; the placements already in the list are
    // copies and do not follow what a handler moves.
    for (const auto& canvas : changed)
      for (const auto& handler : canvas->GetGameObject().GetComponentsInChildren<ICanvasChangedHandler>()) {
        auto* component = dynamic_cast<Component*>(handler.Get());
        if (world != nullptr && component != nullptr)
          world->RunHook(EngineKey(), *component, "OnCanvasHierarchyChanged", [handler] { handler->OnCanvasHierarchyChanged(); });
      }
  }
  return list;
}

const std::vector<UiElement>& UiLayout::Elements() { return List(); }

bool UiLayout::GroupsAllowInteraction(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
    bool stop = false;
    for (const auto& group : t->Owner().GetComponents<CanvasGroup>()) {
      if (!group->IsActiveAndEnabled()) continue;
      // One disabled group refuses at once, even if another on the same object ignores its
      // parents; that flag only ends the climb after all groups of the object were checked.
      if (!group->m_interactable) return false;
      if (group->m_ignoreParentGroups) stop = true;
    }
    if (stop) return true;
  }
  return true;
}

}  // namespace Engine
