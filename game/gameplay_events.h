#pragma once
/// The game's hub of play moments: five process-wide events without arguments and one raising
/// operation for each. Components subscribe when created and unsubscribe the same handler when
/// destroyed; the owner of a moment raises it here, so nobody holds a reference to anybody.
///
///   GameplayEvents::GameStarted.Add(this, &ConveyorObject::GameplayEvents_GameStarted);
///   GameplayEvents::GameStarted.Remove(this, &ConveyorObject::GameplayEvents_GameStarted);
///   GameplayEvents::SendGameStartedEvent();

#include <cstdint>
#include <string>

#include "platform/scene/event.h"

class GameplayEvents {
public:
  /// Callback shapes of the hub; only the argument-less one is used by an event today.
  using BasicDelegate = void();
  using IntDelegate = void(int32_t integer);
  using StringDelegate = void(std::string text);
  using BoolDelegate = void(bool boolean);
  using FloatDelegate = void(float floatValue);
  using LongDelegate = void(int64_t longInteger);

  /// Declared for a level's end; nothing raises it yet.
  static inline Engine::StaticEvent<BasicDelegate> LevelComplete;
  /// Declared for the end of play; nothing raises it yet.
  static inline Engine::StaticEvent<BasicDelegate> GameOver;
  /// Declared for a restart; nothing raises it yet.
  static inline Engine::StaticEvent<BasicDelegate> RestartedGame;
  /// Play began: raised once by the game manager on its first frame, after the belt was filled.
  static inline Engine::StaticEvent<BasicDelegate> GameStarted;
  /// The belt is to be cleared: raised by the generator's Clean; every conveyor object removes itself.
  static inline Engine::StaticEvent<BasicDelegate> ItsCleaningTime;

  /// Raises LevelComplete.
  static void SendLevelCompleteEvent();
  /// Raises GameOver.
  static void SendGameOverEvent();
  /// Raises RestartedGame.
  static void SendRestartGameEvent();
  /// Raises GameStarted.
  static void SendGameStartedEvent();
  /// Raises ItsCleaningTime.
  static void SendItsCleaningTimeBoysEvent();
};
