#pragma once
/// Words over the 3D scene, drawn on a canvas: amounts that rise from where they were earned and
/// fade ("+$2"), and labels pinned above a scene object for as long as it lives ("x2").
///
///   labels->AddAmount(object, hitPoint, 2);          // "+$2"; more within the window: "+$6"
///   labels->Pin(goldenObject, {0.0f, 2.6f, 0.0f}, "x2");
///
/// Amounts added under one key (an object, say) within m_mergeSeconds of the last add join one
/// label, so a burst of hits reads as one growing number instead of a pile of small ones. A rising
/// amount earned near the screen's edge is moved in far enough to show whole; so is a pinned label
/// while its point is on screen, and it hides while its point is off the screen's side.
///
/// Place the component on an object under a root canvas whose rectangle fills the canvas (pivot
/// at the centre). Designer fields: "m_prefix" (default "+$"), "m_fontSize", "m_colour",
/// "m_shadowColour", "m_riseUnits" (canvas units risen over a label's life), "m_lifetime" and
/// "m_mergeSeconds" (seconds), "m_pinnedFontSize", "m_pinnedColour", "m_maxRising".

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace Engine {
class Text;
class RectTransform;
}  // namespace Engine

namespace PlumekGameplay {

class FloatingLabels : public Engine::Component {
public:
  std::string m_prefix = "+$";
  int m_fontSize = 48;
  Engine::Color m_colour{1.0f, 0.95f, 0.45f, 1.0f};
  Engine::Color m_shadowColour{0.1f, 0.05f, 0.0f, 0.75f};
  float m_riseUnits = 110.0f;
  float m_lifetime = 0.9f;
  float m_mergeSeconds = 0.35f;
  int m_pinnedFontSize = 44;
  /// Rising labels at most on screen at once; past it the oldest gives way to the newest.
  int m_maxRising = 12;
  Engine::Color m_pinnedColour{1.0f, 0.85f, 0.2f, 1.0f};

  static void DescribeFields(Engine::FieldList<FloatingLabels>& f);

  /// Shows `amount` rising from `worldPosition`, or adds it to the label of `key` when that label
  /// took an amount less than m_mergeSeconds ago.
  void AddAmount(const void* key, glm::vec3 worldPosition, std::int64_t amount);
  /// Shows `text` at `offset` above `target` every frame until the target is destroyed (hidden
  /// while the target is inactive).
  void Pin(Engine::Ref<Engine::GameObject> target, glm::vec3 offset, const std::string& text);
  /// Drops the labels pinned to `target`, as if it had been destroyed.
  void Unpin(const Engine::GameObject& target);

  /// Rising labels on screen now, and the text of the one of `key` (empty when none).
  size_t RisingCount() const;
  std::string RisingText(const void* key) const;
  /// Pinned labels whose target still lives.
  size_t PinnedCount() const;

  void OnLateUpdate() override;
  void OnDestroyed() override;

private:
  struct Label {
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Text> shadow;
  };
  struct Rising {
    Label label;
    const void* key = nullptr;
    glm::vec3 world{0.0f};
    std::int64_t amount = 0;
    float age = 0.0f;
    float sinceAdd = 0.0f;
    bool alive = false;
  };
  struct Pinned {
    Label label;
    Engine::Ref<Engine::GameObject> target;
    glm::vec3 offset{0.0f};
  };

  Label MakeLabel(int fontSize);
  void SetText(Label& label, const std::string& text);
  static float TextWidth(const std::string& text, int fontSize);
  /// What a label does at the screen's sides: nothing, moves in to show whole, or moves in while
  /// its point is on screen and hides while the point is off it.
  enum class Edge { FREE, WHOLE, WHOLE_WHILE_ON_SCREEN };
  bool Place(Label& label, glm::vec3 world, float riseUnits, Edge edge = Edge::FREE);

  std::vector<Rising> m_rising;
  std::vector<Pinned> m_pinned;
};

}  // namespace PlumekGameplay
