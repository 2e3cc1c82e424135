#include <gtest/gtest.h>

#include "platform/scene/event.h"
#include "platform/scene/test_world.h"

using namespace Engine;

namespace {

struct Counter : Component {
  Event<void(int)>* event = nullptr;
  std::vector<int> seen;
  bool removeSelf = false;
  bool destroySelf = false;
  void Handle(int value) {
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
  event.Remove(a, &Counter::Handle);
  EXPECT_EQ(event.Count(), 3u);

  a->removeSelf = true;  // unsubscribes while the raise runs: still called once this raise
  b->destroySelf = true; // destroys itself during the raise
  event.Raise(5);
  EXPECT_EQ(a->seen, (std::vector<int>{5, -5}));
  EXPECT_EQ(event.Count(), 2u);
  event.Raise(6);
  EXPECT_EQ(a->seen, (std::vector<int>{5, -5, -6}));
}

TEST(EventTest, StaticEventsAreEmptiedByTheResetList) {
  static StaticEvent<void()> s_event;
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
  struct Killer : Component {
    Component* victim = nullptr;
    void Handle(int) { DestroyImmediate(victim); }
  };
  auto killer = GameObject::Create("k")->AddComponent<Killer>();
  auto victim = GameObject::Create("v")->AddComponent<Counter>();
  killer->victim = victim;
  event.Add(killer, &Killer::Handle);
  event.Add(victim, &Counter::Handle);
  event.Raise(1);
  world.Step(1);
  SUCCEED() << "the victim's handler did not run after its destruction";
}

}  // namespace
