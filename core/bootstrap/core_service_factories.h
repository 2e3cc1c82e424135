#pragma once
/// The services of the layers above the core that the start-up object brings up: the layer
/// that owns them fills these slots before the first scene loads.
///
///   auto& f = PlumekCore::CoreServiceFactories::Get();
///   f.initAudio = [](Engine::GameObject* audioInterface) -> std::shared_ptr<void> {
///     return audioInterface != nullptr ? StartAudioLayer(*audioInterface) : nullptr;   // the layer's own
///   };
///   f.initHaptics = [](Engine::GameObject& haptics) { return haptics.AddComponent<HapticsManager>(); };
///
/// An empty slot skips its step (with one warning line from the start-up object).

#include <functional>
#include <memory>

#include "platform/scene/object.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace PlumekCore {

struct CoreServiceFactories {
  /// Creates the audio manager for the scene object holding the audio interface (null when the
  /// start-up object has none), initialises it and hands it to the facade; returns the manager.
  std::function<std::shared_ptr<void>(Engine::GameObject* audioInterface)> initAudio;
  /// Adds the haptics manager to the new "Haptics" object, initialises it and hands it to the
  /// facade; returns the component.
  std::function<Engine::Ref<Engine::Component>(Engine::GameObject& hapticsObject)> initHaptics;
  /// Plays the pop-up closing sound: the sound list's ButtonNegative on the effects channel.
  std::function<void()> playPopUpCloseSound;

  /// The process-wide slots (emptied by the test world).
  static CoreServiceFactories& Get();
};

}  // namespace PlumekCore
