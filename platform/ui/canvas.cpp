/*
 * Keeps track of enabled canvases and works out how canvas units map to screen pixels. Enabling a
 * canvas adds it to a shared registry with a rising serial, and RootCanvases filters and sorts
 * that registry into drawing order. RootPlacement takes its scale from ScaleFactor, which asks an
 * enabled CanvasScaler on the same object and otherwise uses 1.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/reset_list.h"

namespace Engine {

namespace {
struct CanvasRegistry {
  std::vector<Ref<Canvas>> enabled;
  uint64_t serial = 0;
};

CanvasRegistry& Registry() {
  static CanvasRegistry s_registry = [] {
    // Added once, when the static is first built; a reset empties the list and restarts the serial
    // at 0.
    ResetList::Add([] { Registry() = CanvasRegistry{}; });
    return CanvasRegistry{};
  }();
  return s_registry;
}
}  // namespace

void Canvas::DescribeFields(FieldList<Canvas>& f) { f.Field("m_sortingOrder", &Canvas::m_sortingOrder); }

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent())
    if (t->Owner().GetComponent<Canvas>() != nullptr) return false;
  return true;
}

float Canvas::ScaleFactor() const {
  auto scaler = GetComponent<CanvasScaler>();
  if (scaler == nullptr || !scaler->Enabled()) return 1.0f;
  return scaler->ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

UiPlacement Canvas::RootPlacement() const {
  float scale = ScaleFactor();
  glm::vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  glm::vec2 size = screen / scale;
  UiPlacement p;
  p.rect = Rect{-size * 0.5f, size};
  p.toScreen = Affine2D(1.0f);
  p.toScreen[0][0] = scale;
  p.toScreen[1][1] = scale;
  // Puts the canvas origin at mid-screen. On a 1440 x 2560 screen at scale 2 the size is 720 x
  // 1280, and the corner (-360, -640) maps to (-360 * 2 + 720, -640 * 2 + 1280) = (0, 0).
  p.toScreen[2] = glm::vec3(screen * 0.5f, 1.0f);
  return p;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  auto& reg = Registry();
  // Dropping dead references first lets the loop below use each pointer without a null check.
  std::erase_if(reg.enabled, [](const Ref<Canvas>& c) { return c.Get() == nullptr; });
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : reg.enabled) {
    Canvas* c = ref.Get();
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->m_sortingOrder != b->m_sortingOrder) return a->m_sortingOrder < b->m_sortingOrder;
    return a->m_enableSerial < b->m_enableSerial;
  });
  return roots;
}

void Canvas::OnEnabled() {
  // A fresh serial on every enabling sorts a re-enabled canvas after its equals, so it draws over
  // them.
  m_enableSerial = ++Registry().serial;
  Registry().enabled.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisabled() {
  auto& list = Registry().enabled;
  std::erase_if(list, [this](const Ref<Canvas>& c) { return c.Get() == this || c.Get() == nullptr; });
}

void CanvasScaler::DescribeFields(FieldList<CanvasScaler>& f) {
  f.Field("m_uiScaleMode", &CanvasScaler::m_uiScaleMode);
  f.Field("m_scaleFactor", &CanvasScaler::m_scaleFactor);
  f.Field("m_referenceResolution", &CanvasScaler::m_referenceResolution);
  f.Field("m_screenMatchMode", &CanvasScaler::m_screenMatchMode);
  f.Field("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight);
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
  if (m_uiScaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) return m_scaleFactor > 0.0f ? m_scaleFactor : 1.0f;
  if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f)
    return 1.0f;
  float wide = screenSize.x / m_referenceResolution.x;
  float high = screenSize.y / m_referenceResolution.y;
  switch (m_screenMatchMode) {
    case MatchMode::EXPAND:
      // The smaller ratio keeps at least the reference size on both axes: 1440 x 1280 against 720
      // x 1280 gives min(2, 1) = 1, a canvas of 1440 x 1280.
      return std::min(wide, high);
    case MatchMode::SHRINK:
      return std::max(wide, high);
    case MatchMode::MATCH_WIDTH_OR_HEIGHT:
    default: {
      float match = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
      // Blending logarithms makes opposite ratios cancel: wide 2, high 0.5 and match 0.5 give 0.5
      // - 0.5 = 0, so a factor of 1, where a plain average would give 1.25.
      float log = std::log2(wide) * (1.0f - match) + std::log2(high) * match;
      return std::exp2(log);
    }
  }
}

void CanvasGroup::DescribeFields(FieldList<CanvasGroup>& f) {
  f.Field("m_alpha", &CanvasGroup::m_alpha);
  f.Field("m_interactable", &CanvasGroup::m_interactable);
  f.Field("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
  f.Field("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}

}  // namespace Engine
