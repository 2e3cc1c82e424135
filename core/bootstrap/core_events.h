#pragma once
/// The core's process-wide events: the application's pause and quit, each raised once before the
/// framework's own pause and quit steps (high priority) and once after them (low priority), and
/// the device's back key.
///
///   PlumekCore::Events::CoreEvents::highPriorityOnApplicationPause.Add(this, &Recorder::OnPause);
///   PlumekCore::Events::CoreEvents::SystemBackPressed.Add(this, &Recorder::OnBackPressed);

#include "platform/scene/event.h"

namespace PlumekCore::Events {

class CoreEvents {
public:
  /// Argument: true on pause, false on resume.
  static inline Engine::StaticEvent<void(bool)> highPriorityOnApplicationPause;
  static inline Engine::StaticEvent<void(bool)> lowPriorityOnApplicationPause;
  static inline Engine::StaticEvent<void()> highPriorityOnApplicationQuit;
  static inline Engine::StaticEvent<void()> lowPriorityOnApplicationQuit;
  /// The device's back key (Escape on the desktop).
  static inline Engine::StaticEvent<void()> SystemBackPressed;

  static void SendHighPriorityOnApplicationPauseEvent(bool pause) { highPriorityOnApplicationPause.Raise(pause); }
  static void SendLowPriorityOnApplicationPauseEvent(bool pause) { lowPriorityOnApplicationPause.Raise(pause); }
  static void SendHighPriorityOnApplicationQuitEvent() { highPriorityOnApplicationQuit.Raise(); }
  static void SendLowPriorityOnApplicationQuitEvent() { lowPriorityOnApplicationQuit.Raise(); }
  static void SendSystemBackPressedEvent() { SystemBackPressed.Raise(); }
};

}  // namespace PlumekCore::Events
