/*
 * Steps a world to show that a timed self-destruct removes its object, and makes one direct call
 * to show that an event relay runs its bound method.
 */
#include "gameplay/utilities/kill_me_please.h"

#include <gtest/gtest.h>

#include "gameplay/utilities/event_propagator.h"
#include "platform/testing/test_world.h"

namespace {

TEST(KillMePleaseTest, TheObjectGoesAfterItsKillTime) {
  Engine::TestWorld world(0.1f);
  auto go = Engine::GameObject::Create("Doomed");
  // The object stays inactive until the kill time is set, so activation already finds 0.5.
  go->SetActive(false);
  go->AddComponent<PlumekGameplay::KillMePlease>()->m_killTime = 0.5f;
  go->SetActive(true);
  Engine::Ref<Engine::GameObject> ref = go;
  // Four steps of 0.1 s reach 0.4 s, and three more reach 0.7 s.
  world.Step(4);
  EXPECT_TRUE(ref);
  world.Step(3);
  EXPECT_FALSE(ref);
}

TEST(EventPropagatorTest, PropagateEventRunsTheBoundCalls) {
  Engine::TestWorld world;
  auto target = Engine::GameObject::Create("Target");
  auto go = Engine::GameObject::Create("Propagator");
  auto propagator = go->AddComponent<EventPropagator>();
  Engine::BoundCall call;
  call.target = target;
  call.component = "GameObject";
  call.method = "SetActive";
  call.flag = false;
  propagator->m_event.calls.push_back(call);
  propagator->PropagateEvent();
  EXPECT_FALSE(target->ActiveSelf());
}

}  // namespace
