#include "gameplay/pattern/pattern.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/errors.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

void Pattern::DescribeFields(Engine::FieldList<Pattern>& f) {
  f.Field("m_speedMultiplier", &Pattern::m_speedMultiplier);
  f.Field("m_timeOffset", &Pattern::m_timeOffset);
  f.Field("m_pingpong", &Pattern::m_pingpong);
  f.Field("m_playOnStart", &Pattern::m_playOnStart);
}

void Pattern::OnCreated() {
  m_movements.clear();
  for (const auto& movement : GetGameObject().GetComponents<PatternMovement>()) {
    // Movements created before this component could not see it; they yield the same way.
    movement->YieldToPattern();
    m_movements.emplace_back(movement);
  }
}

void Pattern::OnFirstFrame() {
  if (m_playOnStart) PlayNext();
}

void Pattern::PlayNext() {
  if (m_movements.empty()) throw Engine::IndexError("pattern without movements on " + GetGameObject().Name());
  Advance();
  Play();
}

void Pattern::Advance() {
  const int last = static_cast<int>(m_movements.size()) - 1;
  m_current += m_backWards ? -1 : 1;
  if (m_current < 0) {
    m_current = 0;
    m_backWards = false;
  } else if (m_current > last) {
    if (m_pingpong) {
      m_backWards = true;
      m_current = last;
    } else {
      m_current = 0;
    }
  }
}

void Pattern::Play() {
  // Skipping never ends the pattern. A run of skips that comes back to the movement and direction
  // it started from has walked one whole round, which visits every movement: the carried time is
  // then taken modulo the round's length, so any offset settles in a bounded number of steps.
  // When every movement is zero-length nothing can consume the time: the current one plays,
  // ends on its next frame and hands the time on, so the pattern steps one movement a frame.
  float total = 0.0f;
  for (const Engine::Ref<PatternMovement>& movement : m_movements) total += movement->Duration();
  int roundStart = m_current;
  bool roundBackWards = m_backWards;
  float roundLength = 0.0f;
  for (;;) {
    float t = m_timeOffset;
    PatternMovement& m = *m_movements.at(static_cast<size_t>(m_current));
    float d = m.Duration();
    if (total <= 0.0f) {
      t = std::max(t, 0.0f);
    } else if (t < 0.0f) {
      m_timeOffset = t + d;
      m_current -= 1;
      Advance();
      roundStart = m_current;
      roundBackWards = m_backWards;
      roundLength = 0.0f;
      continue;
    } else if (t >= d) {
      m_timeOffset = t - d;
      roundLength += d;
      // The step PlayNext would take, without recursing.
      Advance();
      if (m_current == roundStart && m_backWards == roundBackWards) {
        m_timeOffset = std::fmod(m_timeOffset, roundLength);
        roundLength = 0.0f;
      }
      continue;
    }
    auto callback = [self = Engine::Ref<Pattern>(this)](float overshoot) {
      if (Pattern* pattern = self.Get()) pattern->PatternMovement_Finished(overshoot);
    };
    if (m_backWards) m.PlayBackwards(callback, t, m_speedMultiplier);
    else m.Play(callback, t, m_speedMultiplier);
    return;
  }
}

void Pattern::PatternMovement_Finished(float overshoot) {
  m_timeOffset = overshoot;
  PlayNext();
}

void Pattern::StopPattern() {
  if (m_current < 0 || m_current >= static_cast<int>(m_movements.size())) return;
  if (PatternMovement* m = m_movements[static_cast<size_t>(m_current)].Get()) m->Stop(false);
}

}  // namespace PlumekGameplay
