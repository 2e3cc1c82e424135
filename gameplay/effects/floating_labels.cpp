/*
 * Floats two kinds of text over world points: earned amounts that rise, fade and end after
 * m_lifetime, and labels pinned to a target object until that reference empties. AddAmount and Pin
 * place a label at once, then OnLateUpdate places the live ones again each frame, so they follow
 * the camera. Both go through Place, which turns the world point into a canvas position and
 * reports whether the label can be shown. Finished rising labels are hidden and reused, while
 * pinned ones are destroyed.
 */
#include "gameplay/effects/floating_labels.h"

#include <algorithm>

#include "core/utils/number_format.h"
#include "gameplay/utilities/canvas_positioning_extensions.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

namespace {
constexpr float LABEL_WIDTH = 360.0f;
constexpr float SHADOW_OFFSET = 3.0f;
}  // namespace

void FloatingLabels::DescribeFields(Engine::FieldList<FloatingLabels>& f) {
  f.Field("m_prefix", &FloatingLabels::m_prefix);
  f.Field("m_fontSize", &FloatingLabels::m_fontSize);
  f.Field("m_colour", &FloatingLabels::m_colour);
  f.Field("m_shadowColour", &FloatingLabels::m_shadowColour);
  f.Field("m_riseUnits", &FloatingLabels::m_riseUnits);
  f.Field("m_lifetime", &FloatingLabels::m_lifetime);
  f.Field("m_mergeSeconds", &FloatingLabels::m_mergeSeconds);
  f.Field("m_pinnedFontSize", &FloatingLabels::m_pinnedFontSize);
  f.Field("m_pinnedColour", &FloatingLabels::m_pinnedColour);
  f.Field("m_maxRising", &FloatingLabels::m_maxRising);
}

FloatingLabels::Label FloatingLabels::MakeLabel(int fontSize) {
  Label label;
  label.root = Engine::GameObject::Create("Label", &GetTransform());
  auto rect = label.root->AddComponent<Engine::RectTransform>();
  rect->m_sizeDelta = {LABEL_WIDTH, static_cast<float>(fontSize) * 1.6f};
  auto makeText = [&](const char* name, glm::vec2 offset) {
    auto object = Engine::GameObject::Create(name, &label.root->GetTransform());
    auto r = object->AddComponent<Engine::RectTransform>();
    r->m_anchorMin = {0.0f, 0.0f};
    r->m_anchorMax = {1.0f, 1.0f};
    // Stretched anchors with no extra size keep both texts as large as the root, so SetText needs
    // to widen only the root.
    r->m_sizeDelta = {0.0f, 0.0f};
    r->SetAnchoredPosition(offset);
    auto text = object->AddComponent<Engine::Text>();
    text->m_fontSize = fontSize;
    text->m_bold = true;
    text->m_wrap = false;
    text->m_richText = false;
    text->m_alignment = Engine::TextAnchor::MIDDLE_CENTER;
    return Engine::Ref<Engine::Text>(text);
  };
  label.shadow = makeText("Shadow", {SHADOW_OFFSET, -SHADOW_OFFSET});
  label.text = makeText("Text", {0.0f, 0.0f});
  return label;
}

// At most the width of `text` in canvas units: a bold digit is under 0.7 of the font size wide.
float FloatingLabels::TextWidth(const std::string& text, int fontSize) {
  return static_cast<float>(text.size()) * static_cast<float>(fontSize) * 0.7f;
}

void FloatingLabels::SetText(Label& label, const std::string& text) {
  label.text->SetText(text);
  label.shadow->SetText(text);
  // Wide enough for any amount.
  auto rect = label.root->GetComponent<Engine::RectTransform>();
  // Ten characters at font size 40 need 280 and keep the 360; fifteen need 420 and widen the
  // label.
  rect->m_sizeDelta.x = std::max(LABEL_WIDTH, TextWidth(text, label.text->m_fontSize));
}

// Puts the label over `world`, raised by `riseUnits`; false (and hidden) when the point is behind
// the camera or there is no camera or canvas to place it with. Kept whole (`edge`), the label is
// moved sideways as far as its text needs to stay whole inside the canvas (an amount earned at the
// screen's edge would lose its first or last digits, a golden object's "x2" its last letter).
bool FloatingLabels::Place(Label& label, glm::vec3 world, float riseUnits, Edge edge) {
  auto camera = Engine::Camera::Main();
  auto canvas = GetComponentInParent<Engine::Canvas>();
  if (camera == nullptr || canvas == nullptr) return false;
  const glm::vec3 viewport = camera->WorldToViewportPoint(world);
  if (viewport.z <= 0.0f) return false;
  const glm::vec3 p = CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, viewport);
  float x = p.x;
  if (const auto area = GetComponent<Engine::RectTransform>(); edge != Edge::FREE && area != nullptr) {
    const float halfWidth = area->GetRect().size.x * 0.5f;
    // A pinned label whose point leaves the canvas sideways is hidden; clamped like a rising one,
    // it would stick to the edge.
    if (edge == Edge::WHOLE_WHILE_ON_SCREEN && std::abs(x) > halfWidth) return false;
    const float halfText = TextWidth(label.text->GetText(), label.text->m_fontSize) * 0.5f + SHADOW_OFFSET;
    // With a half width of 540 and ten characters at font size 40, halfText is 143 and room 397,
    // so x = 500 becomes 397. A text wider than the canvas gets room 0 and is centred, and
    // std::clamp never sees a low bound above its high one.
    const float room = std::max(0.0f, halfWidth - halfText);
    x = std::clamp(x, -room, room);
  }
  label.root->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({x, p.y + riseUnits});
  return true;
}

// Adds to a live label of the same key while its last amount is no older than m_mergeSeconds;
// otherwise it fills a slot. A merged label stays at its first world position, as worldPosition is
// used only when a slot is filled.
void FloatingLabels::AddAmount(const void* key, glm::vec3 worldPosition, std::int64_t amount) {
  for (Rising& r : m_rising) {
    if (!r.alive || r.key != key || r.sinceAdd > m_mergeSeconds || !r.label.root) continue;
    r.amount += amount;
    r.sinceAdd = 0.0f;
    // A growing number stays readable: it starts its fade again, but keeps the height it rose to.
    r.age = std::min(r.age, 0.3f * m_lifetime);
    SetText(r.label, m_prefix + PlumekCore::Utils::FormatGrouped(r.amount));
    return;
  }
  Rising* slot = nullptr;
  // A hidden, finished label is reused first, so a burst does not build new objects each time.
  for (Rising& r : m_rising)
    if (!r.alive && r.label.root) slot = &r;
  // At the limit, which counts as at least 1, the label with the greatest age gives way even while
  // it is still rising. A merge can lower the age, so a growing sum is less likely to be taken.
  if (slot == nullptr && m_rising.size() >= static_cast<size_t>(std::max(1, m_maxRising))) {
    for (Rising& r : m_rising)
      if (r.label.root && (slot == nullptr || r.age > slot->age)) slot = &r;
  }
  if (slot == nullptr) {
    slot = &m_rising.emplace_back();
    slot->label = MakeLabel(m_fontSize);
  }
  slot->key = key;
  slot->world = worldPosition;
  slot->amount = amount;
  slot->age = 0.0f;
  slot->sinceAdd = 0.0f;
  slot->alive = true;
  slot->label.root->SetActive(true);
  SetText(slot->label, m_prefix + PlumekCore::Utils::FormatGrouped(amount));
  slot->label.text->m_color = m_colour;
  slot->label.shadow->m_color = m_shadowColour;
  // A label that cannot be placed is hidden but stays alive: it ages on, and OnLateUpdate shows it
  // once Place succeeds.
  if (!Place(slot->label, worldPosition, 0.0f, Edge::WHOLE)) slot->label.root->SetActive(false);
}

void FloatingLabels::Pin(Engine::Ref<Engine::GameObject> target, glm::vec3 offset, const std::string& text) {
  if (!target) return;
  Pinned& pinned = m_pinned.emplace_back();
  pinned.label = MakeLabel(m_pinnedFontSize);
  pinned.target = target;
  pinned.offset = offset;
  SetText(pinned.label, text);
  pinned.label.text->m_color = m_pinnedColour;
  pinned.label.shadow->m_color = m_shadowColour;
  pinned.label.root->SetActive(target->ActiveInHierarchy() &&
                               Place(pinned.label, target->GetTransform().Position() + offset, 0.0f, Edge::WHOLE_WHILE_ON_SCREEN));
}

void FloatingLabels::Unpin(const Engine::GameObject& target) {
  // Only clears the target, in every entry pinned to it; the next OnLateUpdate destroys the
  // labels, while PinnedCount drops at once.
  for (Pinned& p : m_pinned)
    if (p.target.Get() == &target) p.target = {};
}

size_t FloatingLabels::RisingCount() const {
  return static_cast<size_t>(std::count_if(m_rising.begin(), m_rising.end(), [](const Rising& r) { return r.alive; }));
}

std::string FloatingLabels::RisingText(const void* key) const {
  for (const Rising& r : m_rising)
    if (r.alive && r.key == key && r.label.text) return r.label.text->GetText();
  return {};
}

size_t FloatingLabels::PinnedCount() const {
  return static_cast<size_t>(std::count_if(m_pinned.begin(), m_pinned.end(), [](const Pinned& p) { return bool(p.target); }));
}

void FloatingLabels::OnLateUpdate() {
  const float dt = Engine::Time::DeltaTime();
  for (Rising& r : m_rising) {
    if (!r.alive || !r.label.root) continue;
    r.age += dt;
    r.sinceAdd += dt;
    if (r.age >= m_lifetime) {
      r.alive = false;
      r.label.root->SetActive(false);
      continue;
    }
    const float k = r.age / m_lifetime;
    // Quick rise that slows down (ease-out), then a fade over the last 40 % of the life.
    const float rise = m_riseUnits * (1.0f - (1.0f - k) * (1.0f - k));
    // At k = 0.8 the alpha is 1 - 0.2 / 0.4 = 0.5, while the rise stands at 0.96 of m_riseUnits.
    const float alpha = k < 0.6f ? 1.0f : 1.0f - (k - 0.6f) / 0.4f;
    r.label.root->SetActive(Place(r.label, r.world, rise, Edge::WHOLE));
    Engine::Color colour = m_colour;
    // Each frame starts again from m_colour, so the fades do not multiply up and the designer's
    // own alpha stays the ceiling.
    colour.a *= alpha;
    r.label.text->m_color = colour;
    Engine::Color shadow = m_shadowColour;
    shadow.a *= alpha;
    r.label.shadow->m_color = shadow;
  }
  for (Pinned& p : m_pinned) {
    // An entry with no target loses its label here and is itself removed by the erase below, which
    // waits until the loop is over so as not to disturb the iteration.
    if (!p.target) {
      if (p.label.root) Engine::Destroy(p.label.root.Get());
      p.label.root = {};
      continue;
    }
    p.label.root->SetActive(p.target->ActiveInHierarchy() &&
                            Place(p.label, p.target->GetTransform().Position() + p.offset, 0.0f, Edge::WHOLE_WHILE_ON_SCREEN));
  }
  std::erase_if(m_pinned, [](const Pinned& p) { return !p.target && !p.label.root; });
}

void FloatingLabels::OnDestroyed() {
  m_rising.clear();
  m_pinned.clear();
}

}  // namespace PlumekGameplay
