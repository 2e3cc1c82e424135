#pragma once
/// One cell of a ranking table: name, points ("$120pts" with the defaults), place (counted from
/// 1), optionally tinted by owner and by winning place.

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class RankingCell : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<RankingCell>& f);

  /// Fills the cell; `position` is the 0-based index in the ranking.
  void Init(const std::string& name, int points, int position, bool isPlayer);

  // Designer data.
  std::string m_pointsSuffix = "pts";  ///< Text after the points.
  std::string m_pointsPrefix = "$";  ///< Text before the points.
  Engine::Ref<Engine::Image> m_renderer;  ///< Cell background.
  Engine::Ref<Engine::Text> m_name;  ///< Name label.
  Engine::Ref<Engine::Text> m_points;  ///< Points label; optional.
  Engine::Ref<Engine::Text> m_position;  ///< Place label (from 1).
  bool m_colorLocalPlayerDifferent = false;  ///< Tint by owner.
  Engine::Color m_otherColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< Background of a rival.
  Engine::Color m_playerColor{0.5f, 0.5f, 0.5f, 1.0f};  ///< Background of the local player.
  bool m_colorWinningPositions = true;  ///< Tint the place label of the first three places.
  Engine::Color m_firstColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  ///< Place 1.
  Engine::Color m_secondColor{0.5f, 0.5f, 0.5f, 1.0f};  ///< Place 2.
  Engine::Color m_thirdColor{1.0f, 0.0f, 1.0f, 1.0f};  ///< Place 3.
  Engine::Color m_normalColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< Other places.
};

}  // namespace PlumekGameplay
