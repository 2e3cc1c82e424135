/*
 * Drives a TestWorld through the life cycle of objects and components: creation hooks, frame
 * order, destruction, copying from templates, scene loads, transforms and errors thrown in hooks.
 * Recorder components append "label.hook" entries to one shared Journal, and many tests compare it
 * whole, so a missing, extra or misplaced hook fails them. The journal outlasts a test, so
 * fixtures and tests that read it empty it first. Hooks run inside the call that causes them or
 * inside Step, so the place where a test clears the journal decides which entries it sees.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/testing/test_world.h"
#include "recorder.h"

using namespace Engine;
using SceneTest::Journal;
using SceneTest::Recorder;

namespace {

class WorldTest : public ::testing::Test {
protected:
  void SetUp() override { Journal().clear(); }
  TestWorld world;
};

// The label is set only after AddComponent returns. On a live object the created and enabled hooks
// have already run by then and are noted under the default label "r"; on a detached or inactive
// object, or in a template's copies, they run later, under the given label.
Recorder* AddRecorder(const Ref<GameObject>& object, const std::string& label) {
  auto* r = object->AddComponent<Recorder>();
  r->m_label = label;
  return r;
}

TEST_F(WorldTest, HooksRunInOrderAndFirstFrameComesBeforeTheFirstUpdate) {
  // Built detached so that no hook runs before the label is set; PlaceInScene then runs created
  // and enabled, and the first Step adds first, update and late.
  auto object = world.CreateDetached("A");
  AddRecorder(object, "a");
  world.PlaceInScene(world.ActiveScene(), {object});
  world.Step(2);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.created", "a.enabled", "a.first", "a.update", "a.late",
                                                 "a.update", "a.late"}));
}

TEST_F(WorldTest, ComponentsOfInactiveObjectsAreCreatedWhenFirstActivated) {
  auto parent = GameObject::Create("Parent");
  parent->SetActive(false);
  auto child = GameObject::Create("Child", &parent->GetTransform());
  Recorder* r = AddRecorder(child, "c");
  world.Step(1);
  // Being inactive through a parent is enough to hold back creation, even over a whole frame;
  // SetActive(true) on the parent then runs both hooks before it returns.
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(r->IsCreated());
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"c.created", "c.enabled"}));
  parent->SetActive(false);
  EXPECT_EQ(Journal().back(), "c.disabled");
}

TEST_F(WorldTest, DestructionTimingsAndHandlesReadingAsNone) {
  auto endOfFrame = GameObject::Create("EndOfFrame");
  auto delayed = GameObject::Create("Delayed");
  auto now = GameObject::Create("Now");
  auto child = GameObject::Create("Child", &now->GetTransform());
  Ref<GameObject> a = endOfFrame, b = delayed, c = now, d = child;

  DestroyImmediate(now);
  EXPECT_FALSE(c);
  EXPECT_FALSE(d) << "children go with their parent";
  EXPECT_THROW(c->SetActive(false), MissingReferenceError);

  Destroy(endOfFrame);
  EXPECT_TRUE(a) << "still there until the end of the frame";
  Destroy(delayed, 0.5f);
  world.Step(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  world.StepSeconds(0.5);
  EXPECT_FALSE(b);
}

TEST_F(WorldTest, DestroyedHookRunsOnceAndDisabledFirst) {
  auto object = GameObject::Create("A");
  AddRecorder(object, "a");
  Journal().clear();
  Destroy(object);
  Destroy(object);
  world.Step(1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.destroyed"), 1);
  auto disabled = std::find(Journal().begin(), Journal().end(), "a.disabled");
  auto destroyed = std::find(Journal().begin(), Journal().end(), "a.destroyed");
  // If the disabled entry were missing, find would return end(), which is not less than the other
  // position, so this check covers its presence too.
  EXPECT_LT(disabled, destroyed);
}

TEST_F(WorldTest, InstantiateRemapsInnerReferencesKeepsOuterOnesAndRunsCreationHooksBeforeReturning) {
  auto outside = GameObject::Create("Outside");
  auto templ = world.CreateTemplateObject("Template");
  auto inner = world.CreateTemplateObject("Inner");
  inner->GetTransform().SetParent(&templ->GetTransform());
  Recorder* rootRecorder = AddRecorder(templ, "t");
  Recorder* innerRecorder = AddRecorder(inner, "i");
  // The references cover both rules: inner and its recorder lie inside the copied tree and must
  // become their counterparts in the copy, while outside lies beyond it and must stay the same
  // object. The plain count is copied by value.
  rootRecorder->m_target = inner;
  rootRecorder->m_peer = innerRecorder;
  innerRecorder->m_target = outside;
  rootRecorder->m_count = 7;
  EXPECT_TRUE(Journal().empty()) << "templates never run hooks";

  auto copy = world.Instantiate(*templ);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"t.created", "t.enabled", "i.created", "i.enabled"}));
  auto* copyRoot = copy->GetComponent<Recorder>();
  GameObject& copyInner = copy->GetTransform().GetChild(0).Owner();
  EXPECT_EQ(copyRoot->m_count, 7);
  EXPECT_EQ(copyRoot->m_target.Get(), &copyInner);
  EXPECT_EQ(copyRoot->m_peer.Get(), copyInner.GetComponent<Recorder>());
  EXPECT_EQ(copyInner.GetComponent<Recorder>()->m_target.Get(), outside);
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_FALSE(templ->ActiveInHierarchy());
}

TEST_F(WorldTest, ObjectsMarkedToSurviveLiveThroughASingleSceneLoad) {
  world.AddScene("Level", [&] { return std::vector<Ref<GameObject>>{world.CreateDetached("LevelObject")}; });
  auto keeper = GameObject::Create("Keeper");
  auto goner = GameObject::Create("Goner");
  keeper->MarkSurviveSceneLoad();
  Ref<GameObject> k = keeper, g = goner;
  // Called outside a frame, the load is complete when LoadScene returns, so the checks need no
  // Step.
  ASSERT_TRUE(world.LoadScene("Level"));
  EXPECT_TRUE(k);
  EXPECT_FALSE(g);
  EXPECT_NE(world.Find("LevelObject"), nullptr);
  EXPECT_EQ(world.ActiveScene().Name(), "Level");
  // Loading the same scene again shows that the first load does not use up the survival mark.
  ASSERT_TRUE(world.LoadScene("Level"));
  EXPECT_TRUE(k);
  EXPECT_NE(world.Find("LevelObject"), nullptr);
}

TEST_F(WorldTest, SceneLoadRequestedInsideAFrameHappensAtItsEnd) {
  world.AddScene("Next", [&] { return std::vector<Ref<GameObject>>{world.CreateDetached("NextObject")}; });
  struct Loader : Component {
    // The update is still running when this is called, so the switch has to wait: loading at once
    // would destroy the component whose hook is on the stack.
    void OnUpdate() override { (void)World::Current().LoadScene("Next"); }
  };
  auto object = GameObject::Create("Loader");
  object->AddComponent<Loader>();
  world.Step(1);
  EXPECT_EQ(world.ActiveScene().Name(), "Next");
  EXPECT_NE(world.Find("NextObject"), nullptr);
}

TEST_F(WorldTest, FirstActiveComponentIsFoundBeforeItsOwnCreationHookRuns) {
  struct Late : Component {};
  struct Early : Component {
    Late* seen = nullptr;
    void OnCreated() override { seen = World::Current().FindFirstActive<Late>(); }
  };
  auto a = world.CreateDetached("A");
  auto b = world.CreateDetached("B");
  auto* early = a->AddComponent<Early>();
  auto* late = b->AddComponent<Late>();
  // A comes first, so Early's hook runs before Late's. It finds Late only if the placed objects
  // are all registered before the first creation hook runs; registering and creating them one by
  // one would leave seen null.
  world.PlaceInScene(world.ActiveScene(), {a, b});
  EXPECT_EQ(early->seen, late);
}

TEST_F(WorldTest, AThrowingHookIsLoggedWithItsComponentAndTheFrameGoesOn) {
  // Whatever is thrown, engine error, standard exception or a bare value, ends at the hook.
  struct Broken : Component {
    int kind = 0;
    void OnUpdate() override {
      if (kind == 0) throw IndexError("index 3 out of range");
      if (kind == 1) throw std::runtime_error("disk gone");
      if (kind == 2) throw 42;
      throw "a bare string";
    }
  };
  // Indexed by kind. The last two share a text, since neither an int nor a string literal has a
  // what() to quote.
  const char* mentions[] = {"IndexError", "disk gone", "not derived from std::exception",
                            "not derived from std::exception"};
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(mentions[kind]);
    Journal().clear();
    Log::ResetCounters();
    // Bad is made first, so its update throws before Good's turn; g.update in the journal then
    // proves that the frame went on.
    auto bad = GameObject::Create("Bad");
    bad->AddComponent<Broken>()->kind = kind;
    auto good = GameObject::Create("Good");
    AddRecorder(good, "g");
    world.Step(1);
    EXPECT_EQ(Log::ErrorCount(), 1);
    EXPECT_NE(Log::LastError().find(mentions[kind]), std::string::npos) << Log::LastError();
    EXPECT_NE(Log::LastError().find("OnUpdate of"), std::string::npos) << Log::LastError();
    EXPECT_NE(Log::LastError().find("\"Bad\""), std::string::npos);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "g.update"), Journal().end());
    // Without this the next pass would still hold the old throwing object, and its error would be
    // counted as well.
    DestroyImmediate(bad);
    DestroyImmediate(good);
  }
}

TEST_F(WorldTest, TransformsComposeThroughParentsAndKeepWorldPlacementWhenReparented) {
  auto parent = GameObject::Create("Parent");
  auto child = GameObject::Create("Child");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  child->GetTransform().SetPosition({10, 0, 1});
  // Reparenting keeps the world position (10, 0, 1) and recomputes the local one. The offset from
  // the parent is (0, 0, 1), which the parent's quarter turn makes (-1, 0, 0) in its own axes.
  child->GetTransform().SetParent(&parent->GetTransform());
  glm::vec3 p = child->GetTransform().Position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
  glm::vec3 local = child->GetTransform().LocalPosition();
  EXPECT_NEAR(local.x, -1, 1e-4) << "world +z is the parent's -x after a 90 degree turn about y";
  // Moving the parent by -10 along x carries the child with it, from world x 10 to 0. The child
  // then stands at (0, 0, 1), so a target at (0, 0, 10) lies straight along +z.
  parent->GetTransform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child->GetTransform().Position().x, 0, 1e-4);

  child->GetTransform().LookAt({0, 0, 10});
  glm::vec3 forward = child->GetTransform().Forward();
  EXPECT_NEAR(forward.z, 1, 1e-4);
  EXPECT_THROW(parent->GetTransform().SetParent(&child->GetTransform()), ArgumentError);
  EXPECT_THROW(parent->GetTransform().GetChild(3), IndexError);
}

TEST_F(WorldTest, SiblingOrderCanBeChanged) {
  auto parent = GameObject::Create("P");
  auto a = GameObject::Create("a", &parent->GetTransform());
  auto b = GameObject::Create("b", &parent->GetTransform());
  auto c = GameObject::Create("c", &parent->GetTransform());
  // From a, b, c this gives c, a, b, and moving a to the end gives c, b, a.
  c->GetTransform().SetAsFirstSibling();
  a->GetTransform().SetAsLastSibling();
  EXPECT_EQ(&parent->GetTransform().GetChild(0).Owner(), c);
  EXPECT_EQ(&parent->GetTransform().GetChild(1).Owner(), b);
  EXPECT_EQ(a->GetTransform().SiblingIndex(), 2);
  EXPECT_EQ(parent->GetTransform().Find("b"), &b->GetTransform());
}

TEST_F(WorldTest, PauseAndQuitReachActiveComponentsInCreationOrder) {
  struct Listener : Component {
    std::string label;
    void OnApplicationPaused(bool paused) override { Journal().push_back(label + (paused ? ".pause" : ".resume")); }
    void OnApplicationQuitting() override { Journal().push_back(label + ".quit"); }
  };
  auto first = GameObject::Create("1")->AddComponent<Listener>();
  auto second = GameObject::Create("2")->AddComponent<Listener>();
  auto hidden = GameObject::Create("3")->AddComponent<Listener>();
  first->label = "1";
  second->label = "2";
  hidden->label = "3";
  // Inactive from here on, this listener gets none of the three notices. Resume goes in creation
  // order like pause, not in reverse.
  hidden->GetGameObject().SetActive(false);
  world.Pause(true);
  world.Pause(false);
  world.Quit();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"1.pause", "2.pause", "1.resume", "2.resume", "1.quit", "2.quit"}));
  EXPECT_TRUE(world.IsQuitting());
}

}  // namespace

namespace {

TEST(InstantiateAtTest, CreatedHooksSeeTheGivenPlacement) {
  struct Where : Component {
    glm::vec3 seen{0.0f};
    void OnCreated() override { seen = GetTransform().Position(); }
  };
  TestWorld world;
  auto templ = world.CreateTemplateObject("T");
  templ->AddComponent<Where>();
  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation. The placement has to be applied
  // before the creation hooks run, or seen would still hold the template's position.
  auto copy = world.Instantiate(*templ, glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy->GetComponent<Where>()->seen, glm::vec3(4, 5, 6));
}

TEST(InstantiateAtTest, TypedCopyAnswersTheRootComponentAndRefusesATemplateWithoutIt) {
  TestWorld world;
  auto templ = world.CreateTemplateObject("T");
  AddRecorder(templ, "t")->m_count = 3;
  auto child = world.CreateTemplateObject("Child");
  child->GetTransform().SetParent(&templ->GetTransform());
  AddRecorder(child, "c");

  Ref<Recorder> copy = world.Instantiate<Recorder>(*templ);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Get(), templ->GetComponent<Recorder>()) << "the copy's component, not the template's";
  EXPECT_EQ(copy->GetGameObject().GetTransform().Parent(), nullptr) << "the root's component, not a child's";
  EXPECT_EQ(copy->m_count, 3);
  EXPECT_TRUE(copy->IsCreated());
  Ref<Recorder> placed = world.Instantiate<Recorder>(*templ, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(1, 2, 3));

  // Counted before the Bare template is made. That template accounts for the one extra object, so
  // a copy made before the refusal would show as a second.
  const size_t objects = world.ObjectCount();
  EXPECT_THROW(world.Instantiate<Recorder>(*world.CreateTemplateObject("Bare")), ArgumentError);
  EXPECT_EQ(world.ObjectCount(), objects + 1) << "nothing copied when the root lacks the component";
}

TEST(InstantiateAtTest, HandlesFromCreatorsAndFindersReadAsNoneOnceTheirObjectIsGone) {
  static_assert(!std::is_default_constructible_v<EngineKey>, "only the engine makes the key to its own calls");
  TestWorld world;
  auto templ = world.CreateTemplateObject("Spawn");
  Ref<GameObject> made = GameObject::Create("Made");
  made->SetTag("Target");
  Ref<GameObject> copy = world.Instantiate(*templ);
  Ref<GameObject> byName = world.Find("Made");
  Ref<GameObject> byTag = world.FindWithTag("Target");
  EXPECT_EQ(byName, made);
  EXPECT_EQ(byTag, made);
  EXPECT_FALSE(world.Find("Nobody"));
  Destroy(made);
  Destroy(copy);
  world.Step(2);  // the slots are reused by what the next frames make
  for (auto* ref : {&made, &copy, &byName, &byTag}) {
    EXPECT_FALSE(*ref);
    EXPECT_THROW((*ref)->SetActive(true), MissingReferenceError);
  }
  EXPECT_TRUE(templ) << "the template stays";

  struct SelfDestroying : Component {
    // The object dies inside Instantiate, before the caller has a handle. Both overloads must
    // answer none instead of pointing at an object that is gone.
    void OnCreated() override { DestroyImmediate(&GetGameObject()); }
  };
  auto doomed = world.CreateTemplateObject("Doomed");
  doomed->AddComponent<SelfDestroying>();
  EXPECT_FALSE(world.Instantiate(*doomed)) << "a copy its own creation hook destroyed is none at once";
  EXPECT_FALSE(world.Instantiate<SelfDestroying>(*doomed));
}

// The belt's objects hide their cube forms when created; the cubes must still have taken their
// value before the spawner doubles it for a golden object.
TEST(InstantiateAtTest, ObjectsHiddenByAnEarlierCreationHookAreStillCreatedBeforeInstantiateReturns) {
  // Its hook runs on the root before the children have had theirs, which is the case under test.
  // It needs Cubes to be child 0, so Cubes is parented before Off.
  struct HideFirstChild : Component {
    void OnCreated() override { GetTransform().GetChild(0).Owner().SetActive(false); }
  };
  struct Value : Component {
    int value = 0;
    void OnCreated() override { value = 5; }
  };
  TestWorld world;
  Journal().clear();
  auto templ = world.CreateTemplateObject("Object");
  templ->AddComponent<HideFirstChild>();
  auto cubes = world.CreateTemplateObject("Cubes");
  cubes->GetTransform().SetParent(&templ->GetTransform());
  AddRecorder(cubes, "cubes");
  auto cube = world.CreateTemplateObject("Cube");
  cube->GetTransform().SetParent(&cubes->GetTransform());
  cube->AddComponent<Value>();
  AddRecorder(cube, "cube");
  auto off = world.CreateTemplateObject("Off");
  off->GetTransform().SetParent(&templ->GetTransform());
  off->SetActive(false);
  AddRecorder(off, "off");

  for (bool placed : {false, true}) {
    SCOPED_TRACE(placed ? "placed" : "plain");
    Journal().clear();
    auto copy = placed ? world.Instantiate(*templ, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0)) : world.Instantiate(*templ);
    GameObject& copyCubes = copy->GetTransform().GetChild(0).Owner();
    GameObject& copyCube = copyCubes.GetTransform().GetChild(0).Owner();
    EXPECT_FALSE(copyCubes.ActiveInHierarchy());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"cubes.created", "cube.created"}))
        << "created, not enabled, and the object inactive in the template waits";
    EXPECT_EQ(copyCube.GetComponent<Value>()->value, 5);
    // 5 becomes 10 here. If creation were put off until the reveal below, the hook would store 5
    // over whatever the doubling had left, and the last check would read 5.
    copyCube.GetComponent<Value>()->value *= 2;  // golden

    Journal().clear();
    copyCubes.SetActive(true);  // the reveal
    EXPECT_EQ(Journal(), (std::vector<std::string>{"cubes.enabled", "cube.enabled"})) << "no second creation";
    EXPECT_EQ(copyCube.GetComponent<Value>()->value, 10);
  }
}

TEST(LayerByNameTest, NamesResolveThroughTheInstalledTableAndUnknownNamesThrow) {
  TestWorld world;
  auto object = GameObject::Create("Cube");
  // The resolver answers the layer index, or -1 for an unknown name, which SetLayer turns into an
  // ArgumentError.
  GameObject::SetLayerNameResolver([](const std::string& name) { return name == "FreeCube" ? 8 : -1; });
  object->SetLayer("FreeCube");
  EXPECT_EQ(object->Layer(), 8);
  EXPECT_THROW(object->SetLayer("Nowhere"), ArgumentError);
  EXPECT_EQ(object->Layer(), 8) << "a refused name leaves the layer as it was";
  // The resolver is static and belongs to no world, so it is taken out before the test ends. This
  // also sets up the last check: a name that resolved before now throws.
  GameObject::SetLayerNameResolver(nullptr);
  EXPECT_THROW(object->SetLayer("FreeCube"), ArgumentError) << "no table installed";
}

}  // namespace

namespace {

// Hooks that reshape a dying tree: the usual "let the trail finish" detach, and effects spawned
// under the dying object. Neither may leave a freed object reachable.
struct Reshaper : Component {
  enum class Act { DETACH_CHILD, SPAWN_UNDER_SELF, SPAWN_AT_ROOT } act = Act::DETACH_CHILD;
  // DETACH_CHILD reads child 0, so an object with that act needs a child when it dies; the test
  // below makes Trail for that.
  void OnDestroyed() override {
    switch (act) {
      case Act::DETACH_CHILD: GetTransform().GetChild(0).SetParent(nullptr); break;
      case Act::SPAWN_UNDER_SELF: GameObject::Create("Effect", &GetTransform()); break;
      case Act::SPAWN_AT_ROOT: GameObject::Create("Late"); break;
    }
  }
};

TEST(DestructionHooksTest, ObjectsMovedOrMadeByDestructionHooksLeaveNothingDangling) {
  // SPAWN_AT_ROOT is left out because its object is meant to outlive the hook. For the other two
  // the scene must end up empty: Trail goes with its parent even though the hook has just moved it
  // to the root.
  for (auto act : {Reshaper::Act::DETACH_CHILD, Reshaper::Act::SPAWN_UNDER_SELF}) {
    TestWorld world;
    auto parent = GameObject::Create("Parent");
    parent->AddComponent<Reshaper>()->act = act;
    GameObject::Create("Trail", &parent->GetTransform());
    Destroy(parent);
    world.Step(2);
    EXPECT_EQ(world.Find("Trail"), nullptr);
    EXPECT_EQ(world.Find("Effect"), nullptr) << "made under a dying object: goes with it";
    EXPECT_TRUE(world.ActiveScene().Roots().empty());
  }
}

TEST(DestructionHooksTest, ObjectsMadeWhileASceneUnloadsLandInTheNewScene) {
  TestWorld world;
  world.AddScene("One", [&] {
    auto object = world.CreateDetached("Old");
    object->AddComponent<Reshaper>()->act = Reshaper::Act::SPAWN_AT_ROOT;
    return std::vector<Ref<GameObject>>{object};
  });
  world.AddScene("Two", [&] { return std::vector<Ref<GameObject>>{world.CreateDetached("New")}; });
  ASSERT_TRUE(world.LoadScene("One"));
  // Unloading One destroys Old, whose hook makes Late in the middle of the switch. Late must join
  // Two, not the scene being torn down, and stands at index 0 because New is placed after it.
  ASSERT_TRUE(world.LoadScene("Two"));
  auto late = world.Find("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->GetScene(), &world.ActiveScene());
  EXPECT_EQ(world.ActiveScene().Name(), "Two");
  EXPECT_EQ(late->GetTransform().SiblingIndex(), 0) << "made before the new scene's objects were placed";
}

TEST(SceneLoadTest, AFailingLoadLeavesTheCurrentSceneAndALoadFromAHookWaitsForTheOuterOne) {
  TestWorld world;
  struct Chain : Component {
    // Asks for another scene while First is still being loaded. The request is kept until the
    // outer load is done, so After, the next component on the same object, still gets its creation
    // hook, and Second is loaded before LoadScene("First") returns.
    void OnCreated() override { (void)World::Current().LoadScene("Second"); }
    bool later = false;
  };
  struct After : Component {
    void OnCreated() override { Journal().push_back("after created"); }
  };
  Journal().clear();
  world.AddScene("First", [&] {
    auto object = world.CreateDetached("Boot");
    object->AddComponent<Chain>();
    object->AddComponent<After>();
    return std::vector<Ref<GameObject>>{object};
  });
  world.AddScene("Second", [&] { return std::vector<Ref<GameObject>>{world.CreateDetached("Level")}; });
  ASSERT_TRUE(world.LoadScene("First"));
  EXPECT_EQ(Journal(), std::vector<std::string>{"after created"}) << "the boot object was fully created first";
  EXPECT_EQ(world.ActiveScene().Name(), "Second");
  EXPECT_FALSE(world.LoadScene("Missing"));
  EXPECT_EQ(world.ActiveScene().Name(), "Second");
  EXPECT_NE(world.Find("Level"), nullptr);
}

TEST(TransformTest, LookAtAlongTheUpAxisGivesAValidRotation) {
  TestWorld world;
  auto object = GameObject::Create("Eye");
  for (glm::vec3 up : {glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)}) {
    // The view direction equals up, so their cross product is zero, and normalising it would give
    // NaN. EXPECT_NEAR fails on NaN, so the check below catches a broken rotation on each of the
    // three axes.
    object->GetTransform().LookAt(up * 5.0f, up);
    glm::vec3 forward = object->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(forward, up), 1.0f, 1e-4f);
  }
}

TEST(TemplateGuardTest, TemplatesAndTheirComponentsCannotBeDestroyed) {
  TestWorld world;
  auto templ = world.CreateTemplateObject("T");
  Recorder* r = templ->AddComponent<Recorder>();
  Destroy(r);
  DestroyImmediate(templ);
  // Each refused call logs one error, which makes the two counted below. The step gives a deferred
  // destruction the chance to happen before the handles are tested.
  world.Step(1);
  EXPECT_TRUE(Ref<GameObject>(templ));
  EXPECT_TRUE(Ref<Recorder>(r));
  EXPECT_EQ(Log::ErrorCount(), 2);
}

}  // namespace

// The rules of component.h's "What a hook may do", one test each.
namespace {

// Runs `act` in its first OnUpdate, after noting it.
struct Actor : Component {
  std::function<void()> act;
  void OnUpdate() override {
    Journal().push_back("actor.update");
    // act is emptied before it is called, so it runs once, and the callable lives in a temporary
    // until the call ends, even if it assigns act again. The test for empty matters because Pair
    // steps a frame before an act is set, and calling an empty std::function throws.
    if (act) std::exchange(act, nullptr)();
  }
};

class HookRulesTest : public ::testing::Test {
protected:
  void SetUp() override { Journal().clear(); }
  // An actor created before the recorder, so its update runs first in the frame.
  std::pair<Actor*, Recorder*> Pair() {
    auto* actor = GameObject::Create("Actor")->AddComponent<Actor>();
    auto* recorder = GameObject::Create("Target")->AddComponent<Recorder>();
    // Uses up the first frame, so that the creation and first-frame entries are gone once the
    // journal is cleared and the tests see only an ordinary frame.
    world.Step();
    Journal().clear();
    return {actor, recorder};
  }
  TestWorld world;
};

TEST_F(HookRulesTest, DestroyInAHookLetsTheFrameFinishAndEndsItThere) {
  const auto [actorOf, recorderOf] = Pair();  // plain names: lambdas below capture them
  Actor* actor = actorOf;
  Recorder* recorder = recorderOf;
  Ref<Recorder> target = recorder;
  actor->act = [&] { Destroy(&target->GetGameObject()); };
  world.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"actor.update", "r.update", "r.late", "r.disabled", "r.destroyed"}));
  EXPECT_FALSE(target);
}

TEST_F(HookRulesTest, DestroyImmediateInAHookEndsItAtOnceAndSkipsItsLaterHooks) {
  const auto [actorOf, recorderOf] = Pair();  // plain names: lambdas below capture them
  Actor* actor = actorOf;
  Recorder* recorder = recorderOf;
  Ref<Recorder> target = recorder;
  bool noneRightAfter = false;
  actor->act = [&] {
    DestroyImmediate(&target->GetGameObject());
    // Read inside the hook, because after the frame a deferred destruction would look the same.
    noneRightAfter = !target;
  };
  world.Step();
  EXPECT_TRUE(noneRightAfter);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"actor.update", "r.disabled", "r.destroyed"}));
}

TEST_F(HookRulesTest, ComponentsAddedInAHookAreCreatedAtOnceAndStartWithTheNextFrame) {
  const auto [actorOf, recorderOf] = Pair();  // plain names: lambdas below capture them
  Actor* actor = actorOf;
  Recorder* recorder = recorderOf;
  Ref<Recorder> added;
  actor->act = [&] {
    // The new component is created and enabled inside AddComponent, but this frame brings it no
    // update, although the recorder beside it still has its own to come. Its first-frame hook
    // opens the next frame, ahead of the actor's update.
    added = recorder->GetGameObject().AddComponent<Recorder>();
    added->m_label = "new";
  };
  world.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"actor.update", "r.created", "r.enabled", "r.update", "r.late"}))
      << "created and enabled inside the hook (the label is set after), no first frame yet";
  Journal().clear();
  world.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"new.first", "actor.update", "r.update", "new.update", "r.late", "new.late"}));
}

TEST_F(HookRulesTest, AHandleHeldAcrossFramesReadsAsNoneOnceItsObjectIsGone) {
  Ref<Recorder> held = Pair().second;
  world.Step(3);
  ASSERT_TRUE(held);
  Destroy(&held->GetGameObject());
  world.Step();
  EXPECT_FALSE(held);
  EXPECT_EQ(held.Get(), nullptr);
  EXPECT_THROW(held->Note("late"), MissingReferenceError) << "used as a pointer, a handle to nothing throws";
  world.Step(2);  // the frame's deferred destruction freed the memory; the handle still reads as none
  EXPECT_FALSE(held);
}

}  // namespace
