#pragma once
/// Tells the player when the rocket is ready: while the game manager's rocket points are at their
/// maximum (a press launches), the fill glows between its own colour and m_readyColour, the bar
/// swells and shrinks a little and its label reads m_readyText. Below the maximum (a press only
/// empties the bar) everything shows as the designer left it, so a nearly full bar does not pass
/// for a full one.
///
/// On the rocket bar's object. Designer fields: "m_fill" (the fill's Image), "m_label" (the
/// button's Text), "m_readyColour", "m_readyText", "m_pulseSeconds" (one glow and swell).

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

class RocketReadyCue : public Engine::Component {
public:
  Engine::Ref<Engine::Image> m_fill;
  Engine::Ref<Engine::Text> m_label;
  Engine::Color m_readyColour{1.0f, 0.9f, 0.25f, 1.0f};
  std::string m_readyText = "ROCKET READY";
  float m_pulseSeconds = 0.6f;

  static void DescribeFields(Engine::FieldList<RocketReadyCue>& f);

  /// True while the bar is full.
  bool Ready() const { return m_ready; }

  void OnFirstFrame() override;
  void OnUpdate() override;

private:
  void Show(bool ready);

  bool m_ready = false;
  float m_clock = 0.0f;
  Engine::Color m_colour;  // the fill's own colour
  std::string m_text;      // the label's own text
  glm::vec3 m_scale{1.0f};
};
