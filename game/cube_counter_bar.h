#pragma once
/// One colour bar of the cube counter: its scene object's tag names the colour ("Red", "Blue",
/// "Grey", "White", "Black"); `scaleBar` is tinted in that colour and scaled along x from empty to
/// full as the colour's count goes from 0 to CUBES_PER_BAR.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

class CubeCounterBar : public Engine::Component {
public:
  /// Cubes that fill a bar.
  static constexpr int CUBES_PER_BAR = 20;
  /// The log line of a bar whose tag is none of the five colours.
  static constexpr const char* NO_TAG_ERROR = "NO TAG ASSIGNED TO BARS";

  /// The part that is scaled and tinted; carries an image (designer data).
  Engine::Ref<Engine::GameObject> scaleBar;

  /// Designer field: "scaleBar" ({"ref"}).
  static void DescribeFields(Engine::FieldList<CubeCounterBar>& f);

  /// The tint of a colour tag; false for any other tag.
  static bool TintOf(const std::string& tag, Engine::Color& tint);

  /// Tints `scaleBar`'s image by this object's tag; another tag logs NO_TAG_ERROR and changes nothing.
  void AssignColour();
  /// Fill = value / CUBES_PER_BAR clamped to 0..1, shown as `scaleBar`'s local scale (fill, 1, 1).
  void UpdateBar(int value);
};
