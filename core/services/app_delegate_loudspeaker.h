#pragma once
/// The operating system's notification broadcaster: tells the program when its messages may be
/// delivered and when the system runs low on memory. On the desktop nothing else is delivered; the
/// platform layer calls ReceiveMemoryWarning() when the system reports low memory.
///
///   PlumekCore::AppDelegateLoudspeaker::MemoryWarningReceived.Add(this, &Bootstrap::HandleRecievedMemoryWarning);

#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace PlumekCore {

class AppDelegateLoudspeaker : public Engine::Component {
public:
  /// Raised when the broadcaster is ready to deliver messages.
  static inline Engine::StaticEvent<void()> LoudspeakerReady;
  /// Raised when the system reports low memory.
  static inline Engine::StaticEvent<void()> MemoryWarningReceived;

  /// Marks messages as deliverable: raises LoudspeakerReady and starts the broadcast (which
  /// delivers nothing on the desktop). A second call does nothing.
  void SetReady();
  bool IsReady() const { return m_ready; }
  /// Delivers a memory warning to the subscribers.
  static void ReceiveMemoryWarning() { MemoryWarningReceived.Raise(); }

private:
  bool m_ready = false;
};

}  // namespace PlumekCore
