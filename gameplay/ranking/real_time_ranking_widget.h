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
  std::string m_pointsSuffix = "pts";
  std::vector<Engine::Ref<Engine::Image>> m_rankingRenderers;
  std::vector<Engine::Ref<Engine::Text>> m_rankingNames;
  std::vector<Engine::Ref<Engine::Text>> m_rankingPoints;
  std::vector<Engine::Ref<Engine::GameObject>> m_elements;
  Engine::Ref<Engine::GameObject> m_extraElement;
  Engine::Ref<Engine::Image> m_rankingExtraRenderer;
  Engine::Ref<Engine::Text> m_rankingExtraName;
  Engine::Ref<Engine::Text> m_rankingExtraPoints;
  Engine::Ref<Engine::Text> m_extraRank;
  bool m_colorLocalPlayerDifferent = true;
  Engine::Color m_otherColor{0.0f, 0.0f, 0.0f, 1.0f};
  Engine::Color m_playerColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
  Engine::Color m_otherPlayerTextColour{0.5f, 0.5f, 0.5f, 1.0f};
  Engine::Color m_playerTextColour{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace PlumekGameplay
