/*
 * Raises the hub's events, one operation for each, so that a sender needs neither the subscribers
 * nor a reference to them.
 */
#include "game/gameplay_events.h"

void GameplayEvents::SendLevelCompleteEvent() { LevelComplete.Raise(); }
void GameplayEvents::SendGameOverEvent() { GameOver.Raise(); }
void GameplayEvents::SendRestartGameEvent() { RestartedGame.Raise(); }
void GameplayEvents::SendGameStartedEvent() { GameStarted.Raise(); }
void GameplayEvents::SendItsCleaningTimeBoysEvent() { ItsCleaningTime.Raise(); }
