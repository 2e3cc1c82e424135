/*
 * Advances a timer by the frame time while it runs, then updates the label and fires due actions.
 * The order within one update is time, finish callback, label, action, so the later steps see
 * whatever the callback did to the timer. Fired actions leave m_timeActions for good, and a paused
 * timer touches neither label nor actions.
 */
#include "gameplay/timer/timer_widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scene/reset_list.h"
#include "platform/scene/time.h"

namespace PlumekGameplay {

namespace {

// The initialiser runs once, on the first call, and adds one reset entry. That entry calls this
// function again, so it must not run until the initialiser has returned.
int& SharedActionTime() {
  static int s_actionTime = [] {
    Engine::ResetList::Add([] { SharedActionTime() = 0; });
    return 0;
  }();
  return s_actionTime;
}

}  // namespace

void TimerWidget::DescribeFields(Engine::FieldList<TimerWidget>& f) {
  f.Field("m_display", &TimerWidget::m_display);
  f.Field("m_displayFormat", &TimerWidget::m_displayFormat);
  f.Field("m_timeActions", &TimerWidget::m_timeActions);
}

int TimerWidget::ActionTime() { return SharedActionTime(); }

void TimerWidget::OnCreated() {
  // Descending order lets the update look at the front entry alone. Entries with equal times may
  // end up in either order.
  std::sort(m_timeActions.begin(), m_timeActions.end(),
            [](const TimeAction& a, const TimeAction& b) { return a.time > b.time; });
}

void TimerWidget::StartTimer() {
  m_timer = 0.0f;
  m_running = true;
  m_countDown = false;
}

void TimerWidget::StartCountDown(float seconds, std::function<void()> callback) {
  m_time = m_timer = seconds;
  m_running = true;
  m_countDown = true;
  m_countDownFinishedCallback = std::move(callback);
}

void TimerWidget::Reset() { m_timer = m_countDown ? m_time : 0.0f; }

std::string TimerWidget::FormatTime(float value, Format format) {
  const long long s = static_cast<long long>(std::floor(value));
  char text[48];
  switch (format) {
    case Format::MINUTES_SECONDS: {
      long long minutes = static_cast<long long>(std::floor(value / 60.0f));
      // The remainder takes the sign of s, so adding 60 keeps the result in 0..59: s = -5 gives
      // 55.
      long long seconds = ((s % 60) + 60) % 60;
      std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
      return text;
    }
    case Format::SECONDS: return std::to_string(s);
    case Format::SECONDS_PLUS_1: return std::to_string(s + 1);
  }
  return {};
}

void TimerWidget::OnUpdate() {
  if (!m_running) return;
  if (!m_countDown) {
    m_timer += Engine::Time::DeltaTime();
  } else {
    m_timer -= Engine::Time::DeltaTime();
    if (m_timer <= 0.0f) {
      m_timer = 0.0f;
      // Cleared before the callback runs, so a count-down started inside it stays running.
      m_running = false;
      if (m_countDownFinishedCallback) {
        // The callback may start a new count-down with a new callback; call the one we hold.
        auto callback = m_countDownFinishedCallback;
        callback();
      }
    }
  }
  const int s = static_cast<int>(std::floor(m_timer));
  if (m_display) {
    switch (m_displayFormat) {
      case Format::MINUTES_SECONDS:
      case Format::SECONDS:
      case Format::SECONDS_PLUS_1: m_display->SetText(FormatTime(m_timer, m_displayFormat)); break;
    }
  }
  if (!m_timeActions.empty() && s != m_lastSecond) {
    // In a count-down this also catches a second that a long frame jumped over: an action at 10
    // still fires when s goes from 11 to 9.
    if (m_timeActions.front().time >= s) {
      SharedActionTime() = s;
      // Taken out of the list before the call, so the action may change m_timeActions without
      // invalidating what is being invoked.
      TimeAction fired = std::move(m_timeActions.front());
      m_timeActions.erase(m_timeActions.begin());
      fired.action.Invoke(*this);
    }
    m_lastSecond = s;
  }
}

}  // namespace PlumekGameplay
