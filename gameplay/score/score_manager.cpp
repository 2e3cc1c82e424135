/*
 * Keeps a running score and compares it with two records, one persistent and one held in memory,
 * for the placement in use. Loading a placement fills the cached records, adding or setting
 * changes the running score and tells listeners, and UpdateScores settles the game and clears the
 * score. Listeners hang on static events, so they need no manager instance to subscribe.
 */
#include "gameplay/score/score_manager.h"

#include "core/extensions/preferences_extension.h"
#include "platform/prefs/preferences_store.h"
#include "platform/scene/application.h"

namespace PlumekGameplay {

void ScoreManager::InternalInit() {
  m_score = 0;
  // Uses find rather than operator[], so looking up a placement without a session record adds no
  // entry.
  auto it = m_sessionScoreSave.find(m_scorePlacement);
  m_bestSessionScore = it != m_sessionScoreSave.end() ? it->second : 0;
  // A value of another kind reads as none, with one error line naming it.
  m_bestScore = PreferencesExtension::GetCheckedInt(BEST_SCORE + m_scorePlacement).value_or(0);
}

// The running score is dropped, not filed, so call UpdateScores first if it should count. The
// event goes out last so that listeners read the new placement's numbers.
void ScoreManager::ChangePlacement(const std::string& newPlacement) {
  if (newPlacement == m_scorePlacement) return;
  m_scorePlacement = newPlacement;
  InternalInit();
  SendPlacementChangedChangedEvent();
}

void ScoreManager::AddScore(int addScore) {
  m_score += addScore;
  SendScoreChangedEvent(m_score);
}

void ScoreManager::SetScore(int newScore) {
  if (newScore == m_score) return;
  m_score = newScore;
  SendScoreChangedEvent(newScore);
}

void ScoreManager::UpdateScores() {
  if (m_score > m_bestScore) {
    m_bestScore = m_score;
    Engine::Application::Preferences().SetInt(BEST_SCORE + m_scorePlacement, m_bestScore);
  }
  if (m_score > m_bestSessionScore) {
    m_bestSessionScore = m_score;
    m_sessionScoreSave[m_scorePlacement] = m_score;
  }
  // Cleared without raising ScoreChanged: a label keeps its last number until the next change.
  m_score = 0;
}

int ScoreManager::GetBestScore(const std::string& placement) const {
  if (placement.empty() || placement == m_scorePlacement) return m_bestScore;
  return PreferencesExtension::GetCheckedInt(BEST_SCORE + placement).value_or(0);
}

void ScoreManager::SendScoreChangedEvent(int newValue) {
  if (ScoreChanged.Count() > 0) ScoreChanged.Raise(newValue);
}

void ScoreManager::SendPlacementChangedChangedEvent() {
  if (PlacementChanged.Count() > 0) PlacementChanged.Raise();
}

}  // namespace PlumekGameplay
