/*
 * Ties a participant's lifetime and point changes to the Ranking's shared list.
 */
#include "gameplay/ranking/ranked_player.h"

#include "gameplay/ranking/ranking.h"

namespace PlumekGameplay {

void RankedPlayer::DescribeFields(Engine::FieldList<RankedPlayer>& f) {
  f.Field("m_points", &RankedPlayer::m_points);
  f.Field("m_name", &RankedPlayer::m_name);
  f.Field("m_isLocalPlayer", &RankedPlayer::m_isLocalPlayer);
}

void RankedPlayer::Init(const std::string& name, bool isLocalPlayer) {
  m_name = name;
  m_isLocalPlayer = isLocalPlayer;
  m_points = 0;
}

void RankedPlayer::AddPoints(int points) {
  // The total is stored before the re-sort is requested, so it keeps the new value even if
  // ScoreChanged throws because no Ranking is found.
  m_points += points;
  Ranking::ScoreChanged();
}

void RankedPlayer::SetPoints(int points) {
  m_points = points;
  Ranking::ScoreChanged();
}

void RankedPlayer::OnCreated() { Ranking::RegisterElement(this); }
void RankedPlayer::OnDestroyed() { Ranking::DeregisterElement(this); }

}  // namespace PlumekGameplay
