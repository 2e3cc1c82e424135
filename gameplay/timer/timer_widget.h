#pragma once
/// Counts time up or down and shows it in a label as "MM:SS", whole seconds, or whole seconds
/// plus one (a count-down then shows 1 during its last second). A count-down stops at 0 and calls
/// its callback; designer-bound actions fire at chosen whole seconds, at most one per change of
/// the whole second, largest second first.
///
///   timer->StartCountDown(30.0f, [this] { OnTimeUp(); });

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/enum_range.h"
#include "platform/ui/bound_event.h"
#include "platform/ui/text.h"

namespace PlumekGameplay {

class TimerWidget : public Engine::Component {
public:
  /// How the time is shown.
  enum class Format : int32_t { MINUTES_SECONDS = 0, SECONDS = 1, SECONDS_PLUS_1 = 2 };

  /// An action at a whole second of the timer.
  struct TimeAction {
    int time = 0;
    Engine::BoundEvent action;
    static void DescribeFields(Engine::FieldList<TimeAction>& f) {
      f.Field("time", &TimeAction::time);
      f.Field("action", &TimeAction::action);
    }
  };

  static void DescribeFields(Engine::FieldList<TimerWidget>& f);

  /// Counts up from 0.
  void StartTimer();
  /// Counts down from `seconds`; `callback` runs once when it reaches 0.
  void StartCountDown(float seconds, std::function<void()> callback);
  void PauseTimer() { m_running = false; }
  void ResumeTimer() { m_running = true; }
  /// Back to the count-down's start value, or 0 when counting up; running state unchanged.
  void Reset();
  /// Adds seconds (lengthens a count-down).
  void AddTime(float seconds) { m_timer += seconds; }
  bool IsRunning() const { return m_running; }
  float GetTime() const { return m_timer; }
  void SetDisplay(Engine::Text* display) { m_display = display; }
  /// The timer's whole second when the last time action fired (shared by all timers).
  static int ActionTime();

  /// The text a value shows in a format ("02:05" for 125.7 s in MINUTES_SECONDS).
  static std::string FormatTime(float value, Format format);
  /// Pending actions, largest second first.
  const std::vector<TimeAction>& TimeActions() const { return m_timeActions; }

  void OnCreated() override;
  void OnUpdate() override;

  // Designer data.
  Engine::Ref<Engine::Text> m_display;  ///< Label the time is shown in; may be none.
  Format m_displayFormat = Format::MINUTES_SECONDS;  ///< How the time is shown.
  std::vector<TimeAction> m_timeActions;  ///< Pending actions, sorted largest second first when created.

private:
  float m_timer = 0.0f;
  bool m_running = false;
  bool m_countDown = false;
  float m_time = 0.0f;
  int m_lastSecond = -1;
  std::function<void()> m_countDownFinishedCallback;
};

}  // namespace PlumekGameplay

// The values designer data may hold; a file naming another is refused as it loads.
ENGINE_ENUM(PlumekGameplay::TimerWidget::Format, MINUTES_SECONDS, SECONDS, SECONDS_PLUS_1)
