#pragma once
/// Shows the score manager's numbers on the start, game or game-over screen. On the game-over
/// screen it also files the game's score into the records and marks a new best (tag, sound) or a
/// new best since start (the daily-best tag); the labels show the records as they stood before.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class ScoreWidget : public Engine::Component {
public:
  /// The screen the widget serves.
  enum class TYPE : int32_t { START = 0, GAME = 1, GAMEOVER = 2 };

  static void DescribeFields(Engine::FieldList<ScoreWidget>& f);

  /// Fills the widget for its screen type.
  void InternalInit();
  void StartAsStartScreen();
  void StartAsGameScreen();
  void StartAsGameOverScreen();
  /// Each shows `value` in plain decimal followed by m_suffix, when its label is set.
  void SetScore(int value);
  void SetBestScore(int value);
  void SetSessionScore(int value);
  void ScoreManager_ScoreChanged(int newScore) { SetScore(newScore); }
  void ScoreManager_SendPlacementChangedChangedEvent() { InternalInit(); }

  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDestroyed() override;

  // Designer data.
  TYPE m_where = TYPE::START;  ///< Which screen the widget serves.
  bool m_tallyScore = true;  ///< Declared for designers; nothing reads it.
  Engine::Ref<Engine::Text> m_score;  ///< Score label; optional.
  Engine::Ref<Engine::Text> m_bestScore;  ///< Best score label; optional.
  Engine::Ref<Engine::Text> m_sessionBestScore;  ///< Best-since-start label; optional.
  std::string m_suffix;  ///< Text after each number shown.
  bool m_tallyBests = true;  ///< Declared for designers; nothing reads it.
  bool m_useUpdatedRecords = false;  ///< Game over: file the records before writing the labels.
  Engine::Ref<Engine::GameObject> m_bestTag;  ///< Shown on a new best score; optional.
  Engine::Ref<Engine::GameObject> m_dailyBestTag;  ///< Shown on a new best since start that is no best score; optional.
  std::vector<Engine::Ref<Engine::GameObject>> m_toDisableOnBest;  ///< Hidden on a new best score, shown otherwise.
  std::vector<Engine::Ref<Engine::GameObject>> m_toDisableOnSessionBest;  ///< Hidden when the best since start was beaten.

private:
  void Show(const Engine::Ref<Engine::Text>& label, int value);
  bool m_started = false;
};

}  // namespace PlumekGameplay

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(PlumekGameplay::ScoreWidget::TYPE, START, GAME, GAMEOVER)
