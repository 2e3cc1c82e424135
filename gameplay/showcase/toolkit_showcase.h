#pragma once
/// Drives the toolkit's showcase scene: names the rivals from the rival-name pool, lets every
/// participant of the ranking score at random every m_pointsInterval seconds (the score widget
/// follows the local player's gains), runs a repeating count-down, gives m_xpPerSecond experience
/// every second for as long as the scene runs (the clock beside the bar counts those seconds) and
/// types the welcome message.

#include <string>
#include <vector>

#include "gameplay/ranking/ranked_player.h"
#include "gameplay/timer/timer_widget.h"
#include "gameplay/typewriter/text_writer.h"
#include "platform/scene/component.h"

namespace PlumekGameplay {

class ToolkitShowcase : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<ToolkitShowcase>& f);

  /// Gives XP to the experience manager (also bindable to a designer action as a number).
  void GiveXP(int xp);
  /// One round of random points for every participant.
  void ScoreRound();

  void OnFirstFrame() override;

  // Designer data.
  std::vector<Engine::Ref<RankedPlayer>> m_rivals;  ///< The rivals, named from the rival-name pool.
  Engine::Ref<RankedPlayer> m_localPlayer;  ///< This device's participant.
  std::string m_localName = "You";  ///< Name of the local player.
  float m_pointsInterval = 0.5f;  ///< Seconds between scoring rounds.
  int m_maxRivalPoints = 30;  ///< Most points one participant gains in a round.
  Engine::Ref<TimerWidget> m_countDown;  ///< The repeating round timer.
  float m_countDownSeconds = 30.0f;  ///< Length of a round.
  Engine::Ref<TimerWidget> m_xpClock;  ///< Count-up clock beside the experience bar.
  int m_xpPerSecond = 35;  ///< Experience given every second.
  Engine::Ref<TextWriter> m_writer;  ///< Typewriter of the welcome message.
  std::string m_message;  ///< The message typed.

private:
  Engine::Routine Rounds();
  Engine::Routine Experience();
  void StartCountDown();
};

}  // namespace PlumekGameplay
