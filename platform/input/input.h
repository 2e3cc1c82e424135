#pragma once
/// Pointer, touch and back-key state for one frame, and the queue that feeds it.
///
/// Reading (components, any time during a frame):
///   if (Engine::Input::PointerWentDown()) m_startPos = Engine::Input::PointerPosition();
///   for (const Engine::Touch& t : Engine::Input::Touches()) m_lastPos[t.fingerId] = t.position;
///
/// Feeding (the application, from window events or script lines, between frames):
///   Engine::Input::QueueDown(0, {120.0f, 300.0f});   // finger 0 (the mouse is finger 0)
///   Engine::Input::QueueUp(0);
/// The queue is applied at the start of the next frame by `InputSystem`, so every reading holds
/// still for the whole frame.
///
/// Positions are screen pixels, origin at the bottom-left corner, y growing upward. The primary
/// pointer is the mouse, or the first finger of a touch screen: it is held while any finger is
/// held, goes down when the first finger of a press goes down and up when the last one is lifted,
/// and sits at the oldest held finger (at the last release point once nothing is held).

#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/world.h"

namespace Engine {

/// What a finger did this frame.
enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED };

/// One finger: held now, or lifted this frame (phase ENDED, gone next frame).
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       ///< Pixels, bottom-left origin.
  glm::vec2 deltaPosition{0.0f};  ///< Pixels moved since the previous frame (0 for a new finger).
  TouchPhase phase = TouchPhase::BEGAN;
  bool beganThisFrame = false;    ///< Also true for a finger that went down and up in one frame.
};

/// One pointer change as it was applied this frame, in order (the event system replays these so a
/// press and release within one frame still give both notifications).
struct PointerEvent {
  enum class Kind { DOWN, MOVE, UP };
  Kind kind = Kind::DOWN;
  int fingerId = 0;
  glm::vec2 position{0.0f};
};

/// One change fed to the queue and not applied yet, as the application gave it.
struct QueuedInput {
  enum class Kind { DOWN, MOVE, UP, UP_HERE, BACK };  ///< UP_HERE: a release at `position`
  Kind kind = Kind::DOWN;
  int fingerId = 0;
  glm::vec2 position{0.0f};
};

class Input {
public:
  // --- reading ---------------------------------------------------------------------------------
  /// The primary pointer's position in pixels (bottom-left origin).
  static glm::vec2 PointerPosition();
  /// True in the frame the primary pointer went down (the first finger of a press).
  static bool PointerWentDown();
  /// True in the frame the primary pointer went up (the last held finger was lifted).
  static bool PointerWentUp();
  /// True while any finger (or the mouse button) is held.
  static bool PointerHeld();
  /// Fingers held now plus those lifted this frame, in the order they went down.
  static const std::vector<Touch>& Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  /// The finger with this id in `Touches()`, or null.
  static const Touch* FindTouch(int fingerId);
  /// True in the frame the device's back key (Escape on the desktop) was pressed.
  static bool BackPressed();
  /// Pointer changes applied at the start of this frame, in the order they were queued.
  static const std::vector<PointerEvent>& FrameEvents();

  // --- feeding ---------------------------------------------------------------------------------
  /// Queues finger `fingerId` going down at `position` (pixels). A finger already held just moves.
  static void QueueDown(int fingerId, glm::vec2 position);
  /// Queues a move; for a finger that is not held it moves only the hovering pointer.
  static void QueueMove(int fingerId, glm::vec2 position);
  /// Queues a release at the finger's last position; ignored for a finger that is not held.
  static void QueueUp(int fingerId);
  /// Queues a release at `position`.
  static void QueueUp(int fingerId, glm::vec2 position);
  /// Queues one press of the back key.
  static void QueueBack();
  /// The queue as it stands, oldest first (a recorder reads it just before the frame applies it).
  static const std::vector<QueuedInput>& Pending();
  /// True when the finger will be held once the queue is applied (script checks).
  static bool WillBeHeld(int fingerId);

  /// Starts a frame: drops fingers lifted last frame and applies the queue. Called by InputSystem.
  static void ApplyQueued();
  /// Forgets every finger, the queue and the back key (registered with the reset list).
  static void Reset();
};

/// Applies the queued input at the start of every frame.
class InputSystem : public WorldSystem {
public:
  void BeginFrame() override { Input::ApplyQueued(); }
};

}  // namespace Engine
