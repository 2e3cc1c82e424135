#pragma once
/// Plays every PatternMovement of its scene object one after the other, each for one pass, and
/// never ends: after the last it starts over at the first or, with m_pingpong, walks back (the
/// end movements play twice at a turn: 0, 1, 2, 2, 1, 0, 0, 1, ...). The time a movement overran
/// carries into the next; a start offset longer than a movement skips it.

#include <vector>

#include "gameplay/pattern/pattern_movement.h"
#include "platform/scene/component.h"

namespace PlumekGameplay {

class Pattern : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<Pattern>& f);

  /// Same as PlayNext().
  void PlayPattern() { PlayNext(); }
  /// Steps to the next movement of the sequence (turning or wrapping at the ends) and plays it.
  void PlayNext();
  /// Plays the current movement with the carried time offset.
  void Play();
  /// Stops the running movement without rewinding its property; nothing before the first play.
  void StopPattern();

  /// Index of the running movement (-1 before the first play).
  int Current() const { return m_current; }
  bool BackWards() const { return m_backWards; }
  const std::vector<Engine::Ref<PatternMovement>>& Movements() const { return m_movements; }

  void OnCreated() override;
  void OnFirstFrame() override;

  // Designer data.
  float m_speedMultiplier = 1.0f;  ///< Time scale of every movement the pattern plays.
  float m_timeOffset = 0.0f;  ///< Seconds carried into the next movement (the start offset at first).
  bool m_pingpong = false;  ///< Turn back at the ends instead of starting over.
  bool m_playOnStart = true;  ///< Play on the first frame.

private:
  void PatternMovement_Finished(float overshoot);
  // One step to the next movement: forward or back, turning at the ends or starting over.
  void Advance();

  std::vector<Engine::Ref<PatternMovement>> m_movements;
  int m_current = -1;
  bool m_backWards = false;
};

}  // namespace PlumekGameplay
