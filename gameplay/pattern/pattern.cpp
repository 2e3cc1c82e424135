#include "gameplay/pattern/pattern.h"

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
  for (PatternMovement* movement : GetGameObject().GetComponents<PatternMovement>()) {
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
  // A chain of skips is bounded by the offset, but a sequence of zero-length movements would
  // never consume it: give up after one full round of nothing playable.
  for (size_t guard = 0; guard <= 4 * m_movements.size() + 4; ++guard) {
    float t = m_timeOffset;
    PatternMovement& m = *m_movements.at(static_cast<size_t>(m_current));
    float d = m.Duration();
    if (t < 0.0f) {
      m_timeOffset = t + d;
      m_current -= 1;
    } else if (t >= d) {
      m_timeOffset = t - d;
    } else {
      auto callback = [self = Engine::Ref<Pattern>(this)](float overshoot) {
        if (Pattern* pattern = self.Get()) pattern->PatternMovement_Finished(overshoot);
      };
      if (m_backWards) m.PlayBackwards(callback, t, m_speedMultiplier);
      else m.Play(callback, t, m_speedMultiplier);
      return;
    }
    // The step PlayNext would take, without recursing.
    Advance();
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
