#pragma once
/// The world system that advances animators once a frame, in the animation phase (after the
/// routines, before the after-update hooks). Add it once when the world is built:
///
///   world.AddSystem<Engine::AnimationSystem>();
///   Engine::RegisterAnimationComponents();   // so files can name "Engine.Animator"

#include <cstddef>

#include "platform/scene/world.h"

namespace Engine {

class Animator;

class AnimationSystem : public WorldSystem {
public:
  /// Advances every enabled animator on an active object by dt, in the order they were enabled.
  /// Animators enabled during the pass start on the next frame.
  void Animate(float dt) override;

  /// Called by Animator when it is enabled and disabled.
  static void Track(Animator& animator);
  static void Untrack(Animator& animator);
  /// Number of animators currently advanced each frame.
  static size_t TrackedCount();
};

/// Registers the animation module's component types with the component registry.
void RegisterAnimationComponents();

}  // namespace Engine
