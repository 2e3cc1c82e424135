#pragma once
/// Drives the toolkit's showcase scene: names the rivals from the rival-name pool, lets every
/// participant of the ranking score at random every m_pointsInterval seconds (the score widget
/// follows the local player's gains), runs a repeating count-down and types the welcome message.
/// GiveXP(int) is bound to a timer's time actions, which feed the experience bar.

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

  /// Gives XP to the experience manager (bound to time actions; the argument arrives as a number).
  void GiveXP(int xp);
  /// One round of random points for every participant.
  void ScoreRound();

  void OnFirstFrame() override;

  // Designer data.
  std::vector<Engine::Ref<RankedPlayer>> m_rivals;
  Engine::Ref<RankedPlayer> m_localPlayer;
  std::string m_localName = "You";
  float m_pointsInterval = 0.5f;
  int m_maxRivalPoints = 30;
  Engine::Ref<TimerWidget> m_countDown;
  float m_countDownSeconds = 30.0f;
  Engine::Ref<TimerWidget> m_xpClock;
  Engine::Ref<TextWriter> m_writer;
  std::string m_message;

private:
  Engine::Routine Rounds();
  void StartCountDown();
};

}  // namespace PlumekGameplay
