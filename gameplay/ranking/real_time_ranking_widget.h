#pragma once
/// The top rows of the live ranking, redrawn on every RankingChanged, and, when the local player
/// is not among them, an extra row with the local player's place, name and points.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class RealTimeRankingWidget : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<RealTimeRankingWidget>& f);

  /// Redraws the rows and the extra row. With m_colorLocalPlayerDifferent the row images must
  /// cover every row (IndexError otherwise); the name and points lists may be shorter.
  void UpdateScore();
  void Ranking_RankingChanged() { UpdateScore(); }

  void OnCreated() override;
  void OnDestroyed() override;

  // Designer data.
  std::string m_pointsSuffix = "pts";  ///< Text after the points.
  std::vector<Engine::Ref<Engine::Image>> m_rankingRenderers;  ///< Background of each row; must cover every row when tinting.
  std::vector<Engine::Ref<Engine::Text>> m_rankingNames;  ///< Name label of each row.
  std::vector<Engine::Ref<Engine::Text>> m_rankingPoints;  ///< Points label of each row.
  std::vector<Engine::Ref<Engine::GameObject>> m_elements;  ///< The rows; their count is the number of top places shown.
  Engine::Ref<Engine::GameObject> m_extraElement;  ///< Extra row for the local player; optional.
  Engine::Ref<Engine::Image> m_rankingExtraRenderer;  ///< Background of the extra row (left as it is).
  Engine::Ref<Engine::Text> m_rankingExtraName;  ///< Name in the extra row.
  Engine::Ref<Engine::Text> m_rankingExtraPoints;  ///< Points in the extra row.
  Engine::Ref<Engine::Text> m_extraRank;  ///< Place in the extra row.
  bool m_colorLocalPlayerDifferent = true;  ///< Tint by owner.
  Engine::Color m_otherColor{0.0f, 0.0f, 0.0f, 1.0f};  ///< Background of a rival.
  Engine::Color m_playerColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  ///< Background of the local player.
  Engine::Color m_otherPlayerTextColour{0.5f, 0.5f, 0.5f, 1.0f};  ///< Name colour of a rival.
  Engine::Color m_playerTextColour{0.0f, 0.0f, 0.0f, 1.0f};  ///< Name colour of the local player.
};

}  // namespace PlumekGameplay
