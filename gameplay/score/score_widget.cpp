/*
 * Fills up to three labels from the score manager, in a way chosen by the screen type in m_where.
 * The first frame subscribes to the manager's static events and fills the widget; later enabling
 * or a placement change fills it again. On the game screen the score label then follows
 * ScoreChanged. The game-over path also changes the manager, because it files the score and
 * thereby resets it to 0.
 */
#include "gameplay/score/score_widget.h"

#include "audio/audio_sound_list.h"
#include "core/umbrella/umbrella.h"
#include "gameplay/score/score_manager.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

void ScoreWidget::DescribeFields(Engine::FieldList<ScoreWidget>& f) {
  f.Field("m_where", &ScoreWidget::m_where);
  f.Field("m_tallyScore", &ScoreWidget::m_tallyScore);
  f.Field("m_score", &ScoreWidget::m_score);
  f.Field("m_bestScore", &ScoreWidget::m_bestScore);
  f.Field("m_sessionBestScore", &ScoreWidget::m_sessionBestScore);
  f.Field("m_suffix", &ScoreWidget::m_suffix);
  f.Field("m_tallyBests", &ScoreWidget::m_tallyBests);
  f.Field("m_useUpdatedRecords", &ScoreWidget::m_useUpdatedRecords);
  f.Field("m_bestTag", &ScoreWidget::m_bestTag);
  f.Field("m_dailyBestTag", &ScoreWidget::m_dailyBestTag);
  f.Field("m_toDisableOnBest", &ScoreWidget::m_toDisableOnBest);
  f.Field("m_toDisableOnSessionBest", &ScoreWidget::m_toDisableOnSessionBest);
}

void ScoreWidget::OnFirstFrame() {
  ScoreManager::PlacementChanged.Add(this, &ScoreWidget::ScoreManager_SendPlacementChangedChangedEvent);
  if (m_where == TYPE::GAME) ScoreManager::ScoreChanged.Add(this, &ScoreWidget::ScoreManager_ScoreChanged);
  InternalInit();
  m_started = true;
}

// An enable that comes before the first frame is ignored, as OnFirstFrame does the first fill
// itself. Without the flag the game-over path could file the score twice.
void ScoreWidget::OnEnabled() {
  if (m_started) InternalInit();
}

// The events are static and outlive the widget, so its handlers are taken off here. ScoreChanged
// is removed whatever m_where says, though only a GAME widget added it.
void ScoreWidget::OnDestroyed() {
  ScoreManager::PlacementChanged.Remove(this, &ScoreWidget::ScoreManager_SendPlacementChangedChangedEvent);
  ScoreManager::ScoreChanged.Remove(this, &ScoreWidget::ScoreManager_ScoreChanged);
}

void ScoreWidget::InternalInit() {
  switch (m_where) {
    case TYPE::START: StartAsStartScreen(); break;
    case TYPE::GAME: StartAsGameScreen(); break;
    case TYPE::GAMEOVER: StartAsGameOverScreen(); break;
  }
}

void ScoreWidget::StartAsStartScreen() {
  ScoreManager& manager = *ScoreManager::Instance();
  SetScore(0);
  SetBestScore(manager.BestScore());
  SetSessionScore(manager.BestSessionScore());
}

void ScoreWidget::StartAsGameScreen() { StartAsStartScreen(); }

void ScoreWidget::StartAsGameOverScreen() {
  ScoreManager& manager = *ScoreManager::Instance();
  // Read before UpdateScores runs, which zeroes the score and may raise both records. The tags and
  // labels below work from these copies.
  const int score = manager.Score();
  const int best = manager.BestScore();
  const int bestSinceStart = manager.BestSessionScore();
  const bool newBest = score > best;
  if (m_bestTag) {
    m_bestTag->SetActive(newBest);
    // The sound depends on m_bestTag being set, and it is skipped when there is no audio access or
    // sound list.
    if (newBest) {
      PlumekCore::Umbrella::AudioAccess* audio = PlumekCore::Umbrella::Instance().Audio();
      if (audio != nullptr && audio->AudioSoundList() != nullptr)
        audio->PlaySFX(audio->AudioSoundList()->NewRecord, 0, true, false, {}, 2, 1.0f);
    }
  }
  // With a best of 100 and 60 since start, a score of 80 shows only this tag, while 120 shows only
  // m_bestTag.
  if (m_dailyBestTag) m_dailyBestTag->SetActive(!newBest && score > bestSinceStart);
  for (const auto& object : m_toDisableOnBest)
    if (object) object->SetActive(!newBest);
  for (const auto& object : m_toDisableOnSessionBest)
    if (object) object->SetActive(score <= bestSinceStart);
  if (m_useUpdatedRecords) manager.UpdateScores();
  SetScore(score);
  SetBestScore(best);
  SetSessionScore(bestSinceStart);
  if (!m_useUpdatedRecords) manager.UpdateScores();
}

void ScoreWidget::Show(const Engine::Ref<Engine::Text>& label, int value) {
  if (label) label->SetText(std::to_string(value) + m_suffix);
}

void ScoreWidget::SetScore(int value) { Show(m_score, value); }
void ScoreWidget::SetBestScore(int value) { Show(m_bestScore, value); }
void ScoreWidget::SetSessionScore(int value) { Show(m_sessionBestScore, value); }

}  // namespace PlumekGameplay
