/*
 * Tries out the event hub with small listeners that subscribe when created, unsubscribe when
 * destroyed and write their name and the event into a shared log. The tests raise events through
 * the hub's Send functions and compare the log, which shows who was called and in what order.
 * Listeners that destroy themselves during a raise and one subscribed twice are covered too. The
 * log is global, so the fixture clears it before a test.
 */
#include "game/gameplay_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_world.h"

namespace {

std::vector<std::string> s_calls;

// Subscribes to every event of the hub for its life, as the game's components do.
struct Listener : Engine::Component {
  // When set, the listener drops out of all five events in the middle of the raise that is calling
  // it.
  bool destroySelfOnCleaning = false;
  void OnCreated() override {
    GameplayEvents::LevelComplete.Add(this, &Listener::OnLevelComplete);
    GameplayEvents::GameOver.Add(this, &Listener::OnGameOver);
    GameplayEvents::RestartedGame.Add(this, &Listener::OnRestarted);
    GameplayEvents::GameStarted.Add(this, &Listener::OnStarted);
    GameplayEvents::ItsCleaningTime.Add(this, &Listener::OnCleaning);
  }
  // Mirrors OnCreated pair by pair. An event left out here would keep an entry for a destroyed
  // listener.
  void OnDestroyed() override {
    GameplayEvents::LevelComplete.Remove(this, &Listener::OnLevelComplete);
    GameplayEvents::GameOver.Remove(this, &Listener::OnGameOver);
    GameplayEvents::RestartedGame.Remove(this, &Listener::OnRestarted);
    GameplayEvents::GameStarted.Remove(this, &Listener::OnStarted);
    GameplayEvents::ItsCleaningTime.Remove(this, &Listener::OnCleaning);
  }
  void Record(const char* what) { s_calls.push_back(GetGameObject().Name() + ":" + what); }
  void OnLevelComplete() { Record("level"); }
  void OnGameOver() { Record("over"); }
  void OnRestarted() { Record("restart"); }
  void OnStarted() { Record("started"); }
  void OnCleaning() {
    // Recorded first, because the listener needs its object's name and must not touch itself after
    // DestroyImmediate.
    Record("clean");
    if (destroySelfOnCleaning) Engine::DestroyImmediate(&GetGameObject());
  }
};

class GameplayEventsTest : public ::testing::Test {
protected:
  void SetUp() override { s_calls.clear(); }
  Engine::Ref<Listener> Make(const std::string& name) { return Engine::GameObject::Create(name)->AddComponent<Listener>(); }
  Engine::TestWorld world;
};

TEST_F(GameplayEventsTest, RaisingWithoutSubscribersDoesNothing) {
  GameplayEvents::SendLevelCompleteEvent();
  GameplayEvents::SendGameOverEvent();
  GameplayEvents::SendRestartGameEvent();
  GameplayEvents::SendGameStartedEvent();
  GameplayEvents::SendItsCleaningTimeBoysEvent();
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(GameplayEventsTest, EachRaiseReachesItsOwnEventsSubscribersInOrder) {
  Make("a");
  Make("b");
  GameplayEvents::SendGameStartedEvent();
  GameplayEvents::SendRestartGameEvent();
  GameplayEvents::SendGameOverEvent();
  GameplayEvents::SendLevelCompleteEvent();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"a:started", "b:started", "a:restart", "b:restart", "a:over",
                                               "b:over", "a:level", "b:level"}));
}

TEST_F(GameplayEventsTest, CleaningReachesEverySubscriberEvenWhenEachDestroysItselfAndLeavesTheListEmpty) {
  for (const char* name : {"a", "b", "c"}) Make(name)->destroySelfOnCleaning = true;
  GameplayEvents::SendItsCleaningTimeBoysEvent();
  // Walking the live list by index would lose b: once a is removed, b moves to place 0 while the
  // walk goes on to place 1, which is now c.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"a:clean", "b:clean", "c:clean"}));
  EXPECT_EQ(GameplayEvents::ItsCleaningTime.Count(), 0u);
  EXPECT_EQ(GameplayEvents::GameStarted.Count(), 0u);
}

TEST_F(GameplayEventsTest, ADestroyedSubscriberIsNotCalledAndATwiceAddedOneIsCalledTwice) {
  auto gone = Make("gone");
  Make("kept");
  Engine::DestroyImmediate(&gone->GetGameObject());
  auto twice = Make("twice");
  // OnCreated has already subscribed this listener, so the event now holds two equal entries for
  // it.
  GameplayEvents::GameStarted.Add(twice, &Listener::OnStarted);
  GameplayEvents::SendGameStartedEvent();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"kept:started", "twice:started", "twice:started"}));
  // Remove takes out one matching entry and not both, so the listener is still called once
  // afterwards.
  GameplayEvents::GameStarted.Remove(twice, &Listener::OnStarted);
  s_calls.clear();
  GameplayEvents::SendGameStartedEvent();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"kept:started", "twice:started"}));
}

}  // namespace
