/*
 * Feeds the other toolkit parts with made-up activity. The first frame names the participants,
 * scores one round at once and starts the timers, the message and two endless routines. From then
 * on the routines add points and experience on their own intervals, while the count-down files the
 * score at its end and restarts itself.
 */
#include "gameplay/showcase/toolkit_showcase.h"

#include "gameplay/experience/experience_manager.h"
#include "gameplay/ranking/random_ai_name_manager.h"
#include "gameplay/score/score_manager.h"
#include "platform/scene/time.h"

namespace PlumekGameplay {

void ToolkitShowcase::DescribeFields(Engine::FieldList<ToolkitShowcase>& f) {
  f.Field("m_rivals", &ToolkitShowcase::m_rivals);
  f.Field("m_localPlayer", &ToolkitShowcase::m_localPlayer);
  f.Field("m_localName", &ToolkitShowcase::m_localName);
  f.Field("m_pointsInterval", &ToolkitShowcase::m_pointsInterval);
  f.Field("m_maxRivalPoints", &ToolkitShowcase::m_maxRivalPoints);
  f.Field("m_countDown", &ToolkitShowcase::m_countDown);
  f.Field("m_countDownSeconds", &ToolkitShowcase::m_countDownSeconds);
  f.Field("m_xpClock", &ToolkitShowcase::m_xpClock);
  f.Field("m_xpPerSecond", &ToolkitShowcase::m_xpPerSecond);
  f.Field("m_writer", &ToolkitShowcase::m_writer);
  f.Field("m_message", &ToolkitShowcase::m_message);
}

// Without an experience manager the amount is dropped silently.
void ToolkitShowcase::GiveXP(int xp) {
  if (auto manager = ExperienceManager::Instance()) manager->GiveXP(xp);
}

void ToolkitShowcase::OnFirstFrame() {
  RandomAINameManager& names = *RandomAINameManager::Instance();
  for (const auto& rival : m_rivals) rival->ChangeName(names.GetRandomName());
  if (m_localPlayer) m_localPlayer->ChangeName(m_localName);
  ScoreRound();
  if (m_countDown) StartCountDown();
  if (m_xpClock) m_xpClock->StartTimer();
  if (m_writer) m_writer->SetText(m_message, {});
  StartRoutine(Rounds());
  // A routine rather than the clock's time actions: those are used up once each, and the bar
  // must keep filling however long the scene runs.
  StartRoutine(Experience());
}

// Needs m_countDown to be set; OnFirstFrame checks that before the first call. The callback
// captures a Ref instead of a bare this and resolves it when time is up, so a showcase that is
// gone by then neither files nor restarts.
void ToolkitShowcase::StartCountDown() {
  m_countDown->StartCountDown(m_countDownSeconds, [self = Engine::Ref<ToolkitShowcase>(this)] {
    if (ToolkitShowcase* showcase = self.Get()) {
      // The round is over: its score is filed into the records and a new round starts.
      ScoreManager::Instance()->UpdateScores();
      showcase->StartCountDown();
    }
  });
}

void ToolkitShowcase::ScoreRound() {
  for (const auto& rival : m_rivals)
    if (rival) rival->AddPoints(Engine::Random::Range(0, m_maxRivalPoints + 1));
  if (m_localPlayer) {
    // The same gain goes to the ranking and to the score manager, so it is drawn once and kept.
    // With the default of 30 the call is Range(0, 31), which leaves 30 as the highest gain.
    int gain = Engine::Random::Range(0, m_maxRivalPoints + 1);
    m_localPlayer->AddPoints(gain);
    ScoreManager::Instance()->AddScore(gain);
  }
}

Engine::Routine ToolkitShowcase::Rounds() {
  while (true) {
    // Waits first, because OnFirstFrame has already scored a round.
    co_await Engine::WaitSeconds{m_pointsInterval};
    ScoreRound();
  }
}

Engine::Routine ToolkitShowcase::Experience() {
  while (true) {
    co_await Engine::WaitSeconds{1.0f};
    GiveXP(m_xpPerSecond);
  }
}

}  // namespace PlumekGameplay
