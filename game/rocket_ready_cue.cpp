/*
 * Watches the rocket points and switches the bar between its designed look and a pulsing one.
 * OnFirstFrame captures the designed colour, text and scale; Show restores them on each switch,
 * and OnUpdate blends away from them while the bar is full.
 */
#include "game/rocket_ready_cue.h"

#include <cmath>

#include <glm/common.hpp>

#include "game/game_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

void RocketReadyCue::DescribeFields(Engine::FieldList<RocketReadyCue>& f) {
  f.Field("m_fill", &RocketReadyCue::m_fill);
  f.Field("m_label", &RocketReadyCue::m_label);
  f.Field("m_readyColour", &RocketReadyCue::m_readyColour);
  f.Field("m_readyText", &RocketReadyCue::m_readyText);
  f.Field("m_pulseSeconds", &RocketReadyCue::m_pulseSeconds);
}

// These values are the base of both Show and the pulse, so they must be captured before either
// changes the bar.
void RocketReadyCue::OnFirstFrame() {
  m_colour = m_fill.Checked().m_color;
  m_text = m_label.Checked().GetText();
  m_scale = GetTransform().LocalScale();
}

void RocketReadyCue::Show(bool ready) {
  m_ready = ready;
  m_clock = 0.0f;
  m_fill->m_color = m_colour;
  m_label->SetText(ready ? m_readyText : m_text);
  GetTransform().SetLocalScale(m_scale);
}

void RocketReadyCue::OnUpdate() {
  const GameManager* manager = GameManager::Instance();
  const bool full = manager != nullptr && manager->rocketBarPoints >= manager->rocketBarMaxPoints;
  // Acting only on a change keeps the clock running through the pulse and avoids setting the label
  // each frame.
  if (full != m_ready) Show(full);
  if (!m_ready) return;
  m_clock += Engine::Time::DeltaTime();
  // 0 at the start of each pulse, 1 in its middle.
  const float period = m_pulseSeconds > 0.0f ? m_pulseSeconds : 1.0f;
  // With a period of 0.6 s, k is 0 at 0 s, 0.5 at 0.15 s and 1 at 0.3 s, then falls back.
  const float k = 0.5f - 0.5f * std::cos(6.2831853f * m_clock / period);
  const glm::vec4 colour = glm::mix(m_colour.ToVec4(), m_readyColour.ToVec4(), k);
  m_fill->m_color = Engine::Color{colour.r, colour.g, colour.b, colour.a};
  // Scaled from the captured size, not the current one, so the swelling peaks at 6% and does not
  // build up.
  GetTransform().SetLocalScale(m_scale * (1.0f + 0.06f * k));
}
