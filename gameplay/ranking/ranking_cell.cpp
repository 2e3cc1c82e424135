/*
 * Writes one participant's data into the labels of a table row and picks its colours. All the work
 * happens in a single Init call, and nothing here follows later changes, so a new score or place
 * needs another call.
 */
#include "gameplay/ranking/ranking_cell.h"

namespace PlumekGameplay {

void RankingCell::DescribeFields(Engine::FieldList<RankingCell>& f) {
  f.Field("m_pointsSuffix", &RankingCell::m_pointsSuffix);
  f.Field("m_pointsPrefix", &RankingCell::m_pointsPrefix);
  f.Field("m_renderer", &RankingCell::m_renderer);
  f.Field("m_name", &RankingCell::m_name);
  f.Field("m_points", &RankingCell::m_points);
  f.Field("m_position", &RankingCell::m_position);
  f.Field("m_colorLocalPlayerDifferent", &RankingCell::m_colorLocalPlayerDifferent);
  f.Field("m_otherColor", &RankingCell::m_otherColor);
  f.Field("m_playerColor", &RankingCell::m_playerColor);
  f.Field("m_colorWinningPositions", &RankingCell::m_colorWinningPositions);
  f.Field("m_firstColor", &RankingCell::m_firstColor);
  f.Field("m_secondColor", &RankingCell::m_secondColor);
  f.Field("m_thirdColor", &RankingCell::m_thirdColor);
  f.Field("m_normalColor", &RankingCell::m_normalColor);
}

// The name and place labels must be set, while the points label may be missing. The background
// image is needed only when tinting by owner is on.
void RankingCell::Init(const std::string& name, int points, int position, bool isPlayer) {
  m_name->SetText(name);
  if (m_points) m_points->SetText(m_pointsPrefix + std::to_string(points) + m_pointsSuffix);
  if (m_colorLocalPlayerDifferent) m_renderer->m_color = isPlayer ? m_playerColor : m_otherColor;
  // The index becomes a place by adding 1, so index 0 shows "1" and takes the first colour below.
  m_position->SetText(std::to_string(position + 1));
  if (m_colorWinningPositions)
    m_position->m_color = position == 0   ? m_firstColor
                          : position == 1 ? m_secondColor
                          : position == 2 ? m_thirdColor
                                          : m_normalColor;
}

}  // namespace PlumekGameplay
