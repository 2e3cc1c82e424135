#pragma once
/// The cube counter of the heads-up display: on its first frame it makes two colour bars from
/// `voxelBar` (colours drawn at random from `colourBarPool`, so "Red" and "Blue" in either order),
/// and every frame shows each bar's colour count of the cube point manager.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

class CubeCounterUI : public Engine::Component {
public:
  /// Bars made on the first frame.
  static constexpr int BAR_COUNT = 2;

  /// Template of one bar, carrying a CubeCounterBar (designer data).
  Engine::Ref<Engine::GameObject> voxelBar;
  /// The bars made on the first frame, in order.
  std::vector<Engine::Ref<Engine::GameObject>> bars;
  /// Colours still to hand out.
  std::vector<std::string> colourBarPool{"Red", "Blue"};

  /// Designer fields: "voxelBar" ({"template"}), "colourBarPool" (a list of colour tags).
  static void DescribeFields(Engine::FieldList<CubeCounterUI>& f);

  /// Takes a random colour out of the pool; "Blue" once the pool is empty.
  std::string ReturnRandomStringName();
  /// The collected-cube count of a colour tag; false for a tag that is none of the five colours.
  static bool CountOf(const std::string& tag, int& count);

  /// Makes the two bars under this transform, keeping the template's world placement.
  void OnFirstFrame() override;
  /// Shows each bar's count; a bar with an uncounted tag logs and ends the frame's update.
  void OnUpdate() override;
};
