#pragma once
/// The score of the current game, the best score ever and the best since the application
/// started, per placement (a named score table, e.g. one per game mode). The best score is kept
/// in the preferences store under "bestScore" + placement; the best since start only in memory.
///
///   auto scores = PlumekGameplay::ScoreManager::Instance();
///   scores->AddScore(10);                        // raises ScoreChanged(new score)
///   scores->UpdateScores();                      // at game over: files the records, score back to 0
///
/// Records need a strictly higher score; an equal score is no record.

#include <map>
#include <string>

#include "core/bootstrap/scene_singleton.h"
#include "platform/scene/event.h"

namespace PlumekGameplay {

class ScoreManager : public PlumekCore::SceneSingleton<ScoreManager> {
public:
  static constexpr const char* DEFAULT = "Detaulf";
  static constexpr const char* BEST_SCORE = "bestScore";

  /// The new score, from AddScore and SetScore.
  static inline Engine::StaticEvent<void(int)> ScoreChanged;
  /// After the placement changed.
  static inline Engine::StaticEvent<void()> PlacementChanged;

  int Score() const { return m_score; }
  int BestScore() const { return m_bestScore; }
  int BestSessionScore() const { return m_bestSessionScore; }
  const std::string& Placement() const { return m_scorePlacement; }

  /// Loads the current placement's numbers; the running score goes back to 0.
  void InternalInit();
  /// Switches to another placement (ordinal comparison); an equal name changes nothing.
  void ChangePlacement(const std::string& newPlacement);
  /// Adds to the score and raises ScoreChanged, also for 0.
  void AddScore(int addScore);
  /// Sets the score and raises ScoreChanged when it differs.
  void SetScore(int newScore);
  /// Files the score into the best and best-since-start records when above them; score = 0.
  void UpdateScores();
  /// The best score of a placement (empty: the current one).
  int GetBestScore(const std::string& placement = {}) const;
  static void SendScoreChangedEvent(int newValue);
  static void SendPlacementChangedChangedEvent();

protected:
  void Init() override { InternalInit(); }

private:
  int m_score = 0;
  int m_bestScore = 0;
  int m_bestSessionScore = 0;
  std::string m_scorePlacement = DEFAULT;
  std::map<std::string, int> m_sessionScoreSave;
};

}  // namespace PlumekGameplay
