/*
 * Stretches an image along x to show a count, in a tint looked up from the object's tag.
 * AssignColour sets the tint and UpdateBar the width, so the first can run once and the second as
 * often as the count changes. The tag has to be in place before AssignColour reads it.
 */
#include "game/cube_counter_bar.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/scene/field_refs.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/ui/graphic.h"

void CubeCounterBar::DescribeFields(Engine::FieldList<CubeCounterBar>& f) {
  f.Field("scaleBar", &CubeCounterBar::scaleBar);
}

bool CubeCounterBar::TintOf(const std::string& tag, Engine::Color& tint) {
  static const std::array<std::pair<const char*, Engine::Color>, 5> TINTS = {{
      {"Red", {1.0f, 0.0f, 0.0f, 1.0f}},
      {"Blue", {0.0f, 0.0f, 1.0f, 1.0f}},
      {"Grey", {0.5f, 0.5f, 0.5f, 1.0f}},
      {"White", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"Black", {0.0f, 0.0f, 0.0f, 1.0f}},
  }};
  for (const auto& [name, colour] : TINTS)
    if (tag == name) {
      tint = colour;
      return true;
    }
  return false;
}

void CubeCounterBar::AssignColour() {
  Engine::Color tint;
  if (!TintOf(GetGameObject().Tag(), tint)) {
    Engine::Log::Error(NO_TAG_ERROR, this);
    return;
  }
  Engine::Ref<Engine::Image>(scaleBar->GetComponent<Engine::Image>())->m_color = tint;
}

void CubeCounterBar::UpdateBar(int value) {
  // Dividing as floats keeps the fraction: 5 of 20 gives 0.25, where int division would give 0. A
  // count of 30 gives 1.5, clamped to 1.
  const float fill = std::clamp(static_cast<float>(value) / static_cast<float>(CUBES_PER_BAR), 0.0f, 1.0f);
  scaleBar->GetTransform().SetLocalScale({fill, 1.0f, 1.0f});
}
