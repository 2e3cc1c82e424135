#pragma once
/// The rocket bar of the heads-up display: its own transform is scaled along x by the game
/// manager's rocket points over their maximum (0..1), and its button empties the points; pressed
/// with a full bar, the button also launches a rocket (the scene's RocketLauncher).

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

class RocketBarUI : public Engine::Component {
public:
  /// No designer fields.
  static void DescribeFields(Engine::FieldList<RocketBarUI>&) {}

  /// Bound to the rocket button: the game manager's rocket points go back to 0; when they had
  /// reached the maximum, the scene's RocketLauncher launches.
  void ButtonPressed();
  /// The fill for `points` of `maxPoints`: clamped to 0..1; 0 when the quotient is not a number.
  static float Fill(float points, float maxPoints);

  /// Follows the game manager's points every frame.
  void OnUpdate() override;
};
