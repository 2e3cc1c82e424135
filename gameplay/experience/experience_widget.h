#pragma once
/// Shows the experience manager's level in two labels (current and next, counted from 1) and its
/// progress as an image's fill. A gain creeps toward the new fill in steps of a quarter of the
/// remaining distance (never less than m_stepValue), one step every m_valueDelay game seconds;
/// a loss, a gain smaller than m_stepValue and a level-up show at once.

#include <string>

#include "gameplay/utilities/count_up.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class ExperienceWidget : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<ExperienceWidget>& f);

  /// Writes both labels and sets the bar to the manager's progress without animation.
  void Init();
  /// Sets a new target fill; with `animate` a running animation first completes to its old target.
  void SetValue(float newValue, bool animate);
  /// The routine that moves the shown fill toward the target, one step per m_valueDelay.
  Engine::Routine TransitionXPBar();
  void HandleXPChanged(float obj) { SetValue(obj, true); }
  void HandleLevelUp(int obj, int reward) { Init(); }

  /// The fill shown now and the target.
  float FollowValue() const { return m_count.Shown(); }
  float Value() const { return m_count.Target(); }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDestroyed() override;

  // Designer data.
  Engine::Ref<Engine::Text> m_levelText;  ///< Current level label; optional.
  Engine::Ref<Engine::Text> m_nextLevelText;  ///< Next level label; optional.
  Engine::Ref<Engine::Image> m_progressImage;  ///< The bar; its fill amount is set. Required.
  std::string m_suffix;  ///< Text after each number shown.
  std::string m_prefix;  ///< Text before the level number.
  int m_valueInterpSpeed = 4;  ///< Divisor of the remaining distance per step.
  float m_valueDelay = 0.03f;  ///< Game seconds between steps of the bar.
  float m_stepValue = 0.02f;  ///< Smallest step, and the distance below which the bar snaps.
  bool m_started = false;  ///< Declared for designers; nothing reads it.

private:
  CountUp<float> m_count;
  Engine::RoutineHandle m_transition;
};

/// The engine's approximate equality: |b - a| < max(1e-6 * max(|a|, |b|), 8 * smallest float).
bool Approximately(float a, float b);

}  // namespace PlumekGameplay
