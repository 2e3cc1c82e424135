#pragma once
/// The target and the shown value of a widget that counts toward each new value instead of
/// jumping to it. The widget moves the shown value in its own steps; this keeps the rule for a
/// new target the widgets share.

#include <functional>

namespace PlumekGameplay {

template <typename T>
class CountUp {
public:
  /// Sets a new target and returns the value to show now. Without `animate`: the target itself,
  /// nothing left to count. With it: a new target first completes the count under way (the old
  /// target is shown) and counts on from there; a repeat of the target (as `same` judges) leaves
  /// the count undisturbed.
  template <typename Same = std::equal_to<T>>
  T Retarget(T newValue, bool animate, Same same = {}) {
    T shown = newValue;
    if (animate) {
      if (same(newValue, m_target)) {
        shown = m_shown;
      } else {
        shown = m_target;
        m_shown = m_target;
      }
    } else {
      m_shown = newValue;
    }
    m_target = newValue;
    return shown;
  }

  /// The latest target.
  T Target() const { return m_target; }
  /// The value shown now.
  T Shown() const { return m_shown; }
  /// Records one step of the count: `shown` is on screen now.
  void Show(T shown) { m_shown = shown; }

private:
  T m_target{};
  T m_shown{};
};

}  // namespace PlumekGameplay
