/*
 * Pins down what an event does when its list changes, above all while it is being raised. Handlers
 * are component methods that record their calls and may unsubscribe or destroy a component from
 * inside the call. A raise works through the entries present at its start but passes over those
 * whose component has been destroyed, so the recorded values show which entries ran.
 */
#include <gtest/gtest.h>

#include "platform/scene/event.h"
#include "platform/testing/test_world.h"

using namespace Engine;

namespace {

struct Counter : Component {
  Event<void(int)>* event = nullptr;
  std::vector<int> seen;
  bool removeSelf = false;
  bool destroySelf = false;
  void Handle(int value) {
    // Recording comes first and destruction last, because DestroyImmediate takes down the
    // component this method runs on; no member may be used after it.
    seen.push_back(value);
    if (removeSelf) event->Remove(this, &Counter::Handle);
    if (destroySelf) DestroyImmediate(&GetGameObject());
  }
  void Other(int value) { seen.push_back(-value); }
};

TEST(EventTest, RemoveTakesOneEqualEntryAndRaiseUsesTheListAsItStoodAtTheStart) {
  TestWorld world;
  Event<void(int)> event;
  auto a = GameObject::Create("a")->AddComponent<Counter>();
  auto b = GameObject::Create("b")->AddComponent<Counter>();
  a->event = b->event = &event;
  event.Add(a, &Counter::Handle);
  event.Add(a, &Counter::Handle);
  event.Add(a, &Counter::Other);
  event.Add(b, &Counter::Handle);
  // Handle was added twice for a, and one entry goes: four entries become three.
  event.Remove(a, &Counter::Handle);
  EXPECT_EQ(event.Count(), 3u);

  a->removeSelf = true;  // unsubscribes while the raise runs: still called once this raise
  b->destroySelf = true; // destroys itself during the raise
  event.Raise(5);
  EXPECT_EQ(a->seen, (std::vector<int>{5, -5}));
  // The raise removed the remaining Handle entry of a. What is left is Other and the entry of b,
  // which still counts although b is destroyed.
  EXPECT_EQ(event.Count(), 2u);
  event.Raise(6);
  EXPECT_EQ(a->seen, (std::vector<int>{5, -5, -6}));
}

TEST(EventTest, StaticEventsAreEmptiedByTheResetList) {
  static StaticEvent<void()> s_event;
  // The plus turns the lambda into a plain function pointer, a handler with no component behind
  // it.
  s_event.Add(+[] {});
  EXPECT_EQ(s_event.Count(), 1u);
  ResetList::ResetAll();
  EXPECT_EQ(s_event.Count(), 0u);
}

}  // namespace

namespace {

TEST(EventTest, AComponentDestroyedDuringARaiseIsNotCalledAfterwards) {
  TestWorld world;
  Event<void(int)> event;
  std::vector<std::string> calls;  // outside the components, so it outlives the victim
  struct Killer : Component {
    Ref<Component> victim;
    std::vector<std::string>* calls = nullptr;
    void Handle(int) {
      calls->push_back("killer");
      DestroyImmediate(victim);
    }
  };
  struct Victim : Component {
    std::vector<std::string>* calls = nullptr;
    void Handle(int) { calls->push_back("victim"); }
  };
  auto killer = GameObject::Create("k")->AddComponent<Killer>();
  auto victim = GameObject::Create("v")->AddComponent<Victim>();
  killer->victim = victim;
  killer->calls = victim->calls = &calls;
  event.Add(victim, &Victim::Handle);  // called while alive
  event.Add(killer, &Killer::Handle);
  event.Add(victim, &Victim::Handle);  // in the same raise, after its destruction: skipped
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"victim", "killer"}));
  // The Ref reads as none once its component is destroyed, without being cleared by hand.
  EXPECT_FALSE(killer->victim);
  world.Step(1);
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"})) << "the victim's entries stay skipped";
}

}  // namespace
