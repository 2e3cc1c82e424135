/*
 * Follows the manager's two static events and turns them into label text and bar fill. Events only
 * set a target in m_count; the endless routine TransitionXPBar reads it on each wake and moves the
 * shown fill toward it. A level-up goes through Init, which rewrites the labels and jumps the bar
 * without animation.
 */
#include "gameplay/experience/experience_widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/experience/experience_manager.h"

namespace PlumekGameplay {

// The tiny absolute floor matters at zero: for a = b = 0 the relative part is 0, and 0 < 0 would
// call equal values different.
bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

void ExperienceWidget::DescribeFields(Engine::FieldList<ExperienceWidget>& f) {
  f.Field("m_levelText", &ExperienceWidget::m_levelText);
  f.Field("m_nextLevelText", &ExperienceWidget::m_nextLevelText);
  f.Field("m_progressImage", &ExperienceWidget::m_progressImage);
  f.Field("m_suffix", &ExperienceWidget::m_suffix);
  f.Field("m_prefix", &ExperienceWidget::m_prefix);
  f.Field("m_valueInterpSpeed", &ExperienceWidget::m_valueInterpSpeed);
  f.Field("m_valueDelay", &ExperienceWidget::m_valueDelay);
  f.Field("m_stepValue", &ExperienceWidget::m_stepValue);
  f.Field("m_started", &ExperienceWidget::m_started);
}

// The manager instance must exist by now, since Init reads its level and progress at once.
void ExperienceWidget::OnCreated() {
  ExperienceManager::XPChanged.Add(this, &ExperienceWidget::HandleXPChanged);
  ExperienceManager::LevelUp.Add(this, &ExperienceWidget::HandleLevelUp);
  Init();
}

void ExperienceWidget::OnEnabled() {
  // Deactivation stops routines; the bar keeps moving for as long as the widget lives.
  if (!m_transition) m_transition = StartRoutine(TransitionXPBar());
}

// The events are static and outlive the widget, so each Add needs its matching Remove.
void ExperienceWidget::OnDestroyed() {
  ExperienceManager::XPChanged.Remove(this, &ExperienceWidget::HandleXPChanged);
  ExperienceManager::LevelUp.Remove(this, &ExperienceWidget::HandleLevelUp);
}

void ExperienceWidget::Init() {
  ExperienceManager& manager = *ExperienceManager::Instance();
  int level = manager.Level();
  // The manager counts levels from 0, so level 0 shows 1 here and 2 in the next label.
  if (m_levelText) m_levelText->SetText(m_prefix + " " + std::to_string(level + 1) + " " + m_suffix);
  if (m_nextLevelText) m_nextLevelText->SetText(m_prefix + " " + std::to_string(level + 2) + " " + m_suffix);
  SetValue(manager.CurrentXPNormalized(), false);
}

void ExperienceWidget::SetValue(float newValue, bool animate) {
  m_progressImage->SetFillAmount(m_count.Retarget(newValue, animate, Approximately));
}

Engine::Routine ExperienceWidget::TransitionXPBar() {
  while (true) {
    float v = m_count.Target(), f = m_count.Shown();
    float next;
    if (Approximately(f, v)) {
      next = v;
    } else {
      float d = v - f;
      // A loss gives a negative distance, which also lands here and snaps to the target.
      if (d < m_stepValue) {
        next = v;
      } else {
        // With the defaults, going from 0.2 to 0.6 gives a distance of 0.4 and a step of 0.1, so
        // 0.3 shows next. At a distance of 0.06 the quarter is 0.015 and is raised to 0.02, or the
        // steps would keep shrinking.
        float q = d / static_cast<float>(m_valueInterpSpeed);
        if (q < m_stepValue) q = m_stepValue * (d < 0.0f ? -1.0f : 1.0f);
        next = f + q;
      }
    }
    m_count.Show(next);
    m_progressImage->SetFillAmount(next);
    co_await Engine::WaitSeconds{m_valueDelay};
  }
}

}  // namespace PlumekGameplay
