#pragma once
/// Scrolls a belt's texture once play has started: the "_MainTex" offset of the belt's material
/// becomes (0, position), with position growing 0.35 texture units per second and never wrapped.
///
/// Designer field: "material" (the belt's material path; shared, so every renderer using it scrolls).

#include <memory>

#include "platform/render/render_assets.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace Engine {
class Material;
}

class ConveyorBeltAnimator : public Engine::Component {
public:
  /// Texture units per second.
  static constexpr float SPEED = 0.35f;

  /// Play began: the texture starts scrolling.
  void GameplayEvents_GameStarted();

  /// The current offset along the texture's second axis.
  float Position() const { return position; }
  /// True once the belt scrolls.
  bool IsMoving() const { return m_move; }

  void OnCreated() override;
  void OnUpdate() override;
  void OnDestroyed() override;

  static void DescribeFields(Engine::FieldList<ConveyorBeltAnimator>& f);

  std::shared_ptr<Engine::Material> material;  ///< The belt's material.

private:
  float m_speed = SPEED;
  float position = 0.0f;
  bool m_move = false;
};
