/*
 * Tests the scene singleton base through three small subclasses and a component that asks for an
 * instance during its own creation hook. Most tests add components to detached objects and then
 * place them together, so the order of the creation hooks is theirs to choose. The Init counters
 * live outside the world and are reset by the fixture before each test.
 */
#include "core/bootstrap/scene_singleton.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace SingletonTest {

int s_probeInits = 0;
int s_lonelyInits = 0;
bool s_initBeforeOwnCreation = false;

class Probe : public PlumekCore::SceneSingleton<Probe> {
public:
  bool m_created = false;

protected:
  void Init() override {
    ++s_probeInits;
    // True when Init runs while m_created is still false, that is, ahead of this instance's own
    // creation hook.
    s_initBeforeOwnCreation = !m_created;
  }
  void OnSingletonCreated() override { m_created = true; }
};

class Lonely : public PlumekCore::SceneSingleton<Lonely> {
protected:
  void Init() override { ++s_lonelyInits; }
};

// Read only after the quit, so it has no instance yet at that point.
class NeverUsed : public PlumekCore::SceneSingleton<NeverUsed> {
protected:
  void Init() override {}
};

/// Reads Probe::Instance() from its own creation hook.
class EarlyReader : public Engine::Component {
public:
  Engine::Ref<Probe> m_seen;
  void OnCreated() override { m_seen = Probe::Instance(); }
};

}  // namespace SingletonTest

namespace {

using namespace SingletonTest;
using Engine::GameObject;

class SceneSingletonTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_probeInits = 0;
    s_lonelyInits = 0;
    s_initBeforeOwnCreation = false;
  }
  Engine::TestWorld world;
};

TEST_F(SceneSingletonTest, InstanceReadBeforeTheCreationHookRunsInitOnceThere) {
  auto reader = world.CreateDetached("Reader");
  auto early = reader->AddComponent<EarlyReader>();
  auto manager = world.CreateDetached("Manager");
  auto probe = manager->AddComponent<Probe>();
  // Reader is placed ahead of Manager, so its hook asks for the instance while the hook of Probe
  // is still pending.
  world.PlaceInScene(world.ActiveScene(), {reader, manager});

  EXPECT_EQ(early->m_seen, probe) << "found before its own creation hook";
  EXPECT_TRUE(s_initBeforeOwnCreation);
  EXPECT_EQ(s_probeInits, 1) << "the later creation hook neither replaces the instance nor calls Init";
  EXPECT_TRUE(probe->m_created);
  EXPECT_EQ(Probe::Instance(), probe);
  EXPECT_FALSE(Probe::IsTemporaryInstance());
  EXPECT_TRUE(manager->SurvivesSceneLoad());
}

TEST_F(SceneSingletonTest, MissingInstanceIsMadeOnceOnAnObjectNamedAfterTheClass) {
  auto first = Lonely::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject().Name(), "SingletonTest.Lonely");
  EXPECT_TRUE(Lonely::IsTemporaryInstance());
  EXPECT_EQ(Lonely::Instance(), first);
  EXPECT_EQ(s_lonelyInits, 1);

  // Destroyed anyway: the next read makes a new one without a second Init.
  Engine::DestroyImmediate(&first->GetGameObject());
  EXPECT_FALSE(first) << "a handle kept from an earlier read reads as none, never dangles";
  auto second = Lonely::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(s_lonelyInits, 1);
}

TEST_F(SceneSingletonTest, SecondComponentIsRemovedAndItsObjectStays) {
  auto a = world.CreateDetached("A");
  auto first = a->AddComponent<Probe>();
  auto b = world.CreateDetached("B");
  b->AddComponent<Probe>();
  // A comes first in the list, so its Probe is the one kept and the Probe on B is the duplicate.
  world.PlaceInScene(world.ActiveScene(), {a, b});

  Engine::Ref<GameObject> bRef = b;
  EXPECT_EQ(Probe::Instance(), first);
  EXPECT_EQ(b->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(bRef);
  EXPECT_EQ(s_probeInits, 1);
  // A frame passes so that a removal put off to the end of the frame would also show up.
  world.Step(1);
  EXPECT_TRUE(bRef);
}

TEST_F(SceneSingletonTest, AfterQuitAClassWithoutInstanceStaysWithoutOne) {
  auto probe = Probe::Instance();
  ASSERT_NE(probe, nullptr);
  world.Quit();
  // Counted after the quit, so the closing check of one object fewer covers just the one destroyed
  // below.
  size_t objects = world.ObjectCount();
  EXPECT_EQ(NeverUsed::Instance(), nullptr) << "never used before the quit";
  Engine::DestroyImmediate(&probe->GetGameObject());
  EXPECT_EQ(Probe::Instance(), nullptr) << "its instance went after the quit";
  EXPECT_THROW(Probe::Instance()->GetGameObject(), Engine::MissingReferenceError) << "used, none throws";
  EXPECT_EQ(world.ObjectCount(), objects - 1) << "nothing was made";
}

}  // namespace
