/*
 * Redraws a fixed set of rows from the Ranking's shared list each time RankingChanged is raised,
 * and once on creation. UpdateScore first fills the top rows and notes whether the local player
 * was among them. Only if not does it search the rest of the list for the extra row. The widget
 * keeps no copy of the scores, so each redraw starts from the list as it stands.
 */
#include "gameplay/ranking/real_time_ranking_widget.h"

#include "gameplay/ranking/ranking.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

void RealTimeRankingWidget::DescribeFields(Engine::FieldList<RealTimeRankingWidget>& f) {
  f.Field("m_pointsSuffix", &RealTimeRankingWidget::m_pointsSuffix);
  f.Field("m_rankingRenderers", &RealTimeRankingWidget::m_rankingRenderers);
  f.Field("m_rankingNames", &RealTimeRankingWidget::m_rankingNames);
  f.Field("m_rankingPoints", &RealTimeRankingWidget::m_rankingPoints);
  f.Field("m_elements", &RealTimeRankingWidget::m_elements);
  f.Field("m_extraElement", &RealTimeRankingWidget::m_extraElement);
  f.Field("m_rankingExtraRenderer", &RealTimeRankingWidget::m_rankingExtraRenderer);
  f.Field("m_rankingExtraName", &RealTimeRankingWidget::m_rankingExtraName);
  f.Field("m_rankingExtraPoints", &RealTimeRankingWidget::m_rankingExtraPoints);
  f.Field("m_extraRank", &RealTimeRankingWidget::m_extraRank);
  f.Field("m_colorLocalPlayerDifferent", &RealTimeRankingWidget::m_colorLocalPlayerDifferent);
  f.Field("m_otherColor", &RealTimeRankingWidget::m_otherColor);
  f.Field("m_playerColor", &RealTimeRankingWidget::m_playerColor);
  f.Field("m_otherPlayerTextColour", &RealTimeRankingWidget::m_otherPlayerTextColour);
  f.Field("m_playerTextColour", &RealTimeRankingWidget::m_playerTextColour);
}

void RealTimeRankingWidget::OnCreated() {
  Ranking::RankingChanged.Add(this, &RealTimeRankingWidget::Ranking_RankingChanged);
  // Draws the current list at once, since the event only comes with the next re-sort.
  UpdateScore();
}

void RealTimeRankingWidget::OnDestroyed() {
  // The event is static and outlives this widget, so the subscription made in OnCreated has to be
  // withdrawn here.
  Ranking::RankingChanged.Remove(this, &RealTimeRankingWidget::Ranking_RankingChanged);
}

void RealTimeRankingWidget::UpdateScore() {
  const auto& list = Ranking::RankedPlayers();
  const size_t count = list.size();
  bool localShown = false;
  for (size_t i = 0; i < m_elements.size(); ++i) {
    // Rows without a participant are hidden: with five rows and three players, rows 3 and 4 switch
    // off. Setting this on every redraw brings them back when more players join.
    m_elements[i]->SetActive(i < count);
    if (i >= count) continue;
    const RankedPlayer& p = list[i].Checked();
    if (i < m_rankingNames.size()) {
      Engine::Text& label = m_rankingNames[i].Checked();
      if (m_colorLocalPlayerDifferent) label.m_color = p.IsLocalPlayer() ? m_playerTextColour : m_otherPlayerTextColour;
      label.SetText(p.GetName());
    }
    if (i < m_rankingPoints.size()) m_rankingPoints[i]->SetText(std::to_string(p.Points()) + m_pointsSuffix);
    if (m_colorLocalPlayerDifferent)
      m_rankingRenderers.at(i)->m_color = p.IsLocalPlayer() ? m_playerColor : m_otherColor;
    if (p.IsLocalPlayer()) localShown = true;
  }
  if (!m_extraElement) return;
  if (localShown) {
    m_extraElement->SetActive(false);
    return;
  }
  int place = 0;
  const RankedPlayer* local = nullptr;
  // The rows above already cover the earlier indices, so the search starts after them. With five
  // rows, a local player at index 7 is found here and gets place 8.
  for (size_t j = m_elements.size(); j < count; ++j)
    if (list[j]->IsLocalPlayer()) {
      local = list[j].Get();
      place = static_cast<int>(j) + 1;
      break;
    }
  m_extraElement->SetActive(true);
  if (local != nullptr) {
    m_rankingExtraName->SetText(local->GetName());
    m_rankingExtraPoints->SetText(std::to_string(local->Points()) + m_pointsSuffix);
  }
  m_extraRank->SetText(std::to_string(place));
}

}  // namespace PlumekGameplay
