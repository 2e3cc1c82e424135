/*
 * Drives an Animator through small controllers written as JSON and checks state times, triggers,
 * transitions, events and poses. The fixture registers receiver methods by name, and Make builds
 * one object carrying a probe and an animator with the parsed controller. Time moves in two ways:
 * world.Step runs 0.25 s frames through AnimationSystem, while animator->Update advances that one
 * animator directly. Events append to a journal shared by the whole process, so the fixture
 * empties it before a test starts. Quarter seconds are exact in binary floating point, which lets
 * events sit right on the end of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/scene/method_registry.h"
#include "platform/testing/test_world.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A function-local static, built on first use and kept between tests. Receivers can write to it
// without knowing which test is running.
std::vector<std::string>& Calls() {
  static std::vector<std::string> s_calls;
  return s_calls;
}

// Receives animation events and notes them, with the state time it saw, in one journal.
class EventProbe : public Component {
public:
  std::string m_label = "p";
  void OnMark(const std::string& argument) { Calls().push_back(m_label + ":" + argument); }
  // Takes no argument, unlike the other receivers, so that an event carrying an argument can be
  // shown to reach a method that has no use for it.
  void OnBare() { Calls().push_back(m_label + ":bare"); }
  void OnThrow(const std::string&) { throw InvalidOperationError("probe refused"); }
};

// Its methods are not registered under its own type. A call that arrives here proves that the
// lookup follows the base class registration of EventProbe.
class DerivedProbe : public EventProbe {};

// Reacts to an event by switching or destroying its animator.
class Switcher : public Component {
public:
  // Runs from inside the animator's own advance, so the state changes while that advance is still
  // walking through events.
  void OnSwitch(const std::string& state) { GetComponent<Animator>()->Play(state, 0, 0.0f); }
  void OnDestroyAnimator(const std::string&) { DestroyImmediate(GetComponent<Animator>()); }
};

// Malformed JSON throws out of nlohmann::json::parse before the controller parser is reached. A
// document that parser rejects is reported with its error text.
std::shared_ptr<AnimatorController> Controller(const char* json) {
  auto parsed = ParseAnimatorController(nlohmann::json::parse(json), "test controller");
  EXPECT_TRUE(parsed) << parsed.Error();
  return parsed.Value();
}

class AnimatorTest : public ::testing::Test {
protected:
  // The frame length is 0.25 s, and the expected times below are multiples of it: Step(n) adds n *
  // 0.25 s at speed 1.
  AnimatorTest() : world(0.25f) {
    world.AddSystem<AnimationSystem>();
    MethodRegistry::Register<EventProbe>("OnMark", &EventProbe::OnMark);
    MethodRegistry::Register<EventProbe>("OnBare", &EventProbe::OnBare);
    MethodRegistry::Register<EventProbe>("OnThrow", &EventProbe::OnThrow);
    MethodRegistry::Register<Switcher>("OnSwitch", &Switcher::OnSwitch);
    MethodRegistry::Register<Switcher>("OnDestroyAnimator", &Switcher::OnDestroyAnimator);
    Calls().clear();
  }

  // The probe is added ahead of the animator, and receivers added later by a test come after it,
  // which the expected order of journal entries relies on. A second call would replace the object,
  // probe and animator the fixture refers to.
  Engine::Ref<Animator> Make(const char* controllerJson) {
    object = GameObject::Create("Animated");
    probe = object->AddComponent<EventProbe>();
    animator = object->AddComponent<Animator>();
    animator->SetController(Controller(controllerJson));
    return animator;
  }
  // Returns a fresh snapshot by value. Call it again after a step, since a copy taken earlier
  // keeps the old time.
  AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }

  // Declared first, so it is destroyed last, after the references below it have gone.
  TestWorld world;
  Ref<GameObject> object;
  Engine::Ref<EventProbe> probe;
  Engine::Ref<Animator> animator;
};

TEST(AnimatorHashTest, StringToHashIsThirtyTwoBitFnv1a) {
  const std::pair<const char*, uint32_t> cases[] = {{"", 2166136261u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
  // The expected hashes are above the largest int, so the cast wraps them to negative values with
  // the same bits: 2166136261 becomes -2128831035.
  for (const auto& [text, hash] : cases) EXPECT_EQ(Animator::StringToHash(text), static_cast<int>(hash)) << text;
}

TEST_F(AnimatorTest, StateInfoAfterPlayAndAfterAdvancing) {
  // Nothing plays a state here, so the checks that follow also show that the first state in the
  // list is the starting one.
  Make(R"({"states": [{"name": "Idle", "clip": {"length": 2, "loop": true}},
                      {"name": "Intro", "clip": {"length": 1}}]})");
  AnimatorStateInfo info = Info();
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Intro"));
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
  EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);

  EXPECT_TRUE(animator->Play("Intro", 0, 0.5f));
  EXPECT_TRUE(Info().IsName("Intro")) << "a play is seen at once";
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(Info().length, 1.0f);
  // One 0.25 s frame on a 1 s clip adds 0.25 to the starting 0.5. The two frames after it lead to
  // 1.25.
  world.Step(1);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f);
  world.Step(2);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 1.25f) << "keeps counting past the end of a clip that does not loop";

  animator->Play("Intro");
  EXPECT_FLOAT_EQ(Info().normalizedTime, 1.25f) << "playing the current state without a time keeps its time";
  animator->Play("Idle");
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f) << "another state without a time starts at 0";
  // Nine frames are 2.25 s, and 2.25 / 2 = 1.125: one full pass and an eighth of the next.
  world.Step(9);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 1.125f) << "a looping state counts its passes";

  animator->SetSpeed(2.0f);
  // The hash of the full path is accepted as well as a short name, here with -1 for the layer. At
  // speed 2 the next frame counts as 0.5 s of the 1 s clip.
  EXPECT_TRUE(animator->Play(Animator::StringToHash("Base Layer.Intro"), -1, 0.0f));
  world.Step(1);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, BadPlayRequestsAndLayers) {
  Make(R"({"triggers": ["Play"], "states": [{"name": "Idle"}]})");
  // Errors are compared with this starting count, so messages logged earlier do not matter.
  int errors = Log::ErrorCount();
  EXPECT_FALSE(animator->Play("Missing"));
  EXPECT_TRUE(Info().IsName("Idle"));
  EXPECT_THAT(Log::LastError(), HasSubstr("no state \"Missing\""));
  animator->SetTrigger("Jump");
  EXPECT_THAT(Log::LastError(), HasSubstr("no trigger \"Jump\""));
  EXPECT_EQ(Log::ErrorCount(), errors + 2);
  // A layer out of range throws, while an unknown state or trigger name is only logged and leaves
  // the animator as it was.
  EXPECT_THROW(animator->GetCurrentAnimatorStateInfo(1), IndexError);
  EXPECT_THROW(animator->Play("Idle", 2), IndexError);

  auto bare = GameObject::Create("Bare")->AddComponent<Animator>();
  EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).shortNameHash, 0) << "no controller: empty state info";
  EXPECT_FALSE(bare->Play("Idle"));
  // The controllerless animator is still in the world, so this frame has to get past it without
  // failing.
  world.Step(1);
}

TEST_F(AnimatorTest, ClipPoseIsWrittenEachFrame) {
  Make(R"({"states": [{"name": "Slide", "clip": {"loop": true, "curves": [
            {"property": "localPosition.x", "curve": {"keys": [[0, 0], [1, 4]]}},
            {"path": "Lid", "property": "localEulerAngles.x", "curve": {"keys": [[0, 0], [1, 90]]}}]}}]})");
  // The child appears only after the controller was set, so the clip's "Lid" path has to be
  // resolved later than SetController. At 0.25 s the curves give 4 * 0.25 = 1 and 90 * 0.25 =
  // 22.5.
  auto lid = GameObject::Create("Lid", &object->GetTransform());
  world.Step(1);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 1.0f);
  EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().x, 22.5f, 1e-3f);
  // The total is now 1.25 s. The clip states no length, and the expected pose fits a pass of 1 s,
  // the time of its last key: 1.25 wraps to 0.25, where x is 1 again.
  world.Step(4);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 1.0f) << "a looping clip wraps its pose";
}

TEST_F(AnimatorTest, TriggersFireTheirTransitionAndAreConsumed) {
  Make(R"({"triggers": ["Play", "Reset"],
           "states": [{"name": "Idle"}, {"name": "Convert", "clip": {"length": 2}}, {"name": "Other"}],
           "transitions": [{"from": "Idle", "to": "Convert", "trigger": "Play"},
                           {"from": "Convert", "to": "Other", "trigger": "Reset"},
                           {"from": "Any State", "to": "Idle", "trigger": "Reset"}]})");
  world.Step(1);
  EXPECT_TRUE(Info().IsName("Idle"));

  animator->SetTrigger("Play");
  EXPECT_TRUE(animator->IsTriggerSet("Play"));
  // The transition is taken before time is added, so the whole 0.25 s goes to Convert: 0.25 / 2 =
  // 0.125.
  world.Step(1);
  EXPECT_TRUE(Info().IsName("Convert"));
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.125f) << "the new state plays the whole frame";
  EXPECT_FALSE(animator->IsTriggerSet("Play")) << "consumed by the transition";

  animator->SetTrigger("Play");
  world.Step(1);
  EXPECT_TRUE(Info().IsName("Convert")) << "no transition from Convert on Play";
  EXPECT_TRUE(animator->IsTriggerSet("Play")) << "a trigger no transition uses stays set";
  animator->ResetTrigger("Play");
  EXPECT_FALSE(animator->IsTriggerSet("Play"));

  // Convert has its own transition on Reset, listed earlier and leading to Other. Ending in Idle
  // shows that the position in the list does not decide between the two.
  animator->SetTrigger(Animator::StringToHash("Reset"));
  world.Step(1);
  EXPECT_TRUE(Info().IsName("Idle")) << "transitions from any state are checked first";
  EXPECT_FALSE(animator->IsTriggerSet("Reset"));
}

TEST_F(AnimatorTest, ExitTimeTransitionsCarryTheRestOfTheStep) {
  Make(R"({"triggers": ["Go"],
           "states": [{"name": "Intro", "clip": {"length": 1, "events": [{"time": 1, "function": "OnMark", "argument": "intro end"}]}},
                      {"name": "Mid", "clip": {"length": 0.5}},
                      {"name": "Loop", "clip": {"length": 2, "loop": true,
                                                "events": [{"time": 0, "function": "OnMark", "argument": "loop start"}]}},
                      {"name": "Gate", "clip": {"length": 1}},
                      {"name": "After"}],
           "transitions": [{"from": "Intro", "to": "Mid", "exitTime": 1},
                           {"from": "Mid", "to": "Loop", "exitTime": 1},
                           {"from": "Gate", "to": "After", "trigger": "Go", "exitTime": 0.5}]})");
  animator->Update(0.75f);
  EXPECT_TRUE(Info().IsName("Intro"));
  // The step is split at the exits: 0.25 s completes Intro, 0.5 s plays all of Mid, and 0.5 s is
  // left for Loop. The event at the very end of Intro still fires before the state is left, and
  // the one at time 0 of Loop fires on entry.
  animator->Update(1.25f);
  EXPECT_TRUE(Info().IsName("Loop")) << "1 s of Intro, 0.5 s of Mid, the rest in Loop";
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f / 2.0f);
  EXPECT_THAT(Calls(), ElementsAre("p:intro end", "p:loop start"));
  animator->Update(10.0f);
  EXPECT_TRUE(Info().IsName("Loop")) << "no exit from Loop";

  animator->Play("Gate", 0, 0.0f);
  animator->Update(0.75f);
  EXPECT_TRUE(Info().IsName("Gate")) << "the exit time has passed but the trigger is not set";
  animator->SetTrigger("Go");
  // A zero-length advance still evaluates transitions. Gate stands at 0.75, past its exit time of
  // 0.5, so setting the trigger was the last condition open.
  animator->Update(0.0f);
  EXPECT_TRUE(Info().IsName("After"));
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
  Make(R"({"states": [{"name": "Spin", "clip": {"length": 1, "loop": true, "events": [
             {"time": 0, "function": "OnMark", "argument": "start"},
             {"time": 0.25, "function": "OnMark", "argument": "quarter"},
             {"time": 1, "function": "OnMark", "argument": "end"}]}},
           {"name": "Once", "clip": {"length": 1, "events": [{"time": 0.5, "function": "OnMark", "argument": "once"}]}}]})");
  // This frame covers 0 to 0.25 with both ends included.
  world.Step(1);
  EXPECT_THAT(Calls(), ElementsAre("p:start", "p:quarter")) << "the start time counts on the first advance";
  Calls().clear();
  // Moves from 0.25 to 1.0. The quarter event lies on the starting edge and already fired, so it
  // is not repeated, while the wrap at 1.0 gives both "end" and the "start" of the next pass.
  world.Step(3);
  EXPECT_THAT(Calls(), ElementsAre("p:end", "p:start")) << "a wrap ends one pass and starts the next";
  Calls().clear();
  world.Step(1);
  EXPECT_THAT(Calls(), ElementsAre("p:quarter"));
  Calls().clear();
  animator->Update(2.0f);  // 1.25 → 3.25: crosses the rest of pass 1, all of pass 2, the start of pass 3
  EXPECT_THAT(Calls(), ElementsAre("p:end", "p:start", "p:quarter", "p:end", "p:start", "p:quarter"));

  Calls().clear();
  animator->Play("Once", 0, 0.0f);
  // The second call begins at 30 s, far beyond the event at 0.5, and the clip does not loop, so it
  // has nothing more to fire.
  animator->Update(30.0f);
  animator->Update(30.0f);
  EXPECT_THAT(Calls(), ElementsAre("p:once")) << "a long step crosses the event of a one-shot clip once";
}

TEST_F(AnimatorTest, EventsReachEveryReceiverOnTheObjectOnly) {
  Make(R"({"states": [{"name": "A", "clip": {"length": 1, "events": [
             {"time": 0.25, "function": "OnMark", "argument": "x"},
             {"time": 0.5, "function": "OnBare", "argument": "ignored"},
             {"time": 0.5, "function": "OnThrow"},
             {"time": 0.75, "function": "OnNobody"}]}}]})");
  probe->m_label = "first";
  // A second receiver on the same object. Events go to both in the order they were added.
  object->AddComponent<DerivedProbe>()->m_label = "derived";
  GameObject::Create("Elsewhere")->AddComponent<EventProbe>()->m_label = "elsewhere";
  int errors = Log::ErrorCount();
  // Event times are one frame apart, so the first three frames each reach a new one: 0.25, then
  // the pair at 0.5, then 0.75.
  world.Step(1);
  EXPECT_THAT(Calls(), ElementsAre("first:x", "derived:x")) << "a base class's method serves derived classes";
  Calls().clear();
  world.Step(1);
  EXPECT_THAT(Calls(), ElementsAre("first:bare", "derived:bare"));
  // OnThrow runs on both receivers. The exception from the first is caught and logged without
  // keeping the second from being called, which makes two errors.
  EXPECT_EQ(Log::ErrorCount(), errors + 2) << "each throwing receiver is logged";
  EXPECT_THAT(Log::LastError(), HasSubstr("probe refused"));
  world.Step(1);
  EXPECT_THAT(Log::LastError(), HasSubstr("animation event \"OnNobody\" has no receiver on \"Animated\""));
  world.Step(1);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 1.0f) << "the animator went on after the failures";
}

TEST_F(AnimatorTest, AnEventThatSwitchesOrDestroysTheAnimatorEndsTheAdvance) {
  Make(R"({"states": [{"name": "A", "clip": {"length": 1, "events": [
                         {"time": 0.25, "function": "OnSwitch", "argument": "B"},
                         {"time": 0.5, "function": "OnMark", "argument": "late"}]}},
                      {"name": "B", "clip": {"length": 1, "events": [
                         {"time": 0, "function": "OnMark", "argument": "b start"},
                         {"time": 0.5, "function": "OnDestroyAnimator"},
                         {"time": 0.75, "function": "OnMark", "argument": "after destroy"}]}}]})");
  // Switcher looks up the animator on its own object, so it has to be added to the animated one.
  object->AddComponent<Switcher>();
  Ref<Animator> ref = animator;
  // The advance meets OnSwitch at 0.25 and stops there. The other 0.75 s is dropped instead of
  // being spent in B, and "late" at 0.5 is not reached.
  animator->Update(1.0f);
  EXPECT_TRUE(Info().IsName("B"));
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0f) << "the switched-to state starts at the next advance";
  EXPECT_TRUE(Calls().empty());
  // The first frame takes B from 0 to 0.25 and fires its start event; the second reaches 0.5,
  // where the animator is destroyed from within its own advance.
  world.Step(2);
  EXPECT_THAT(Calls(), ElementsAre("p:b start"));
  // The reference turns empty when its target is destroyed, although it was copied beforehand.
  EXPECT_FALSE(ref);
  // Two more frames would have carried B past its event at 0.75, so an unchanged journal shows
  // that no advance takes place.
  world.Step(2);
  EXPECT_THAT(Calls(), ElementsAre("p:b start"));
}

TEST_F(AnimatorTest, ActivationCurveTogglesAChild) {
  Make(R"({"states": [{"name": "Blink", "clip": {"length": 1, "curves": [
             {"path": "Glow", "property": "active", "curve": {"keys": [[0, 0], [0.5, 1], [1, 0]]}}]}}]})");
  auto glow = GameObject::Create("Glow", &object->GetTransform());
  // Deactivated before the probe is added, so the probe is not created until the curve switches
  // the child on.
  glow->SetActive(false);
  auto glowProbe = glow->AddComponent<EventProbe>();
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    world.Step(1);
    seen.push_back(glow->ActiveSelf());
  }
  // The samples fall at 0.25, 0.5, 0.75 and 1.0. Blending between keys would give 0.5 at the first
  // and third, but each key's value holds until the next one: 0, 1, 1, 0.
  EXPECT_THAT(seen, ElementsAre(false, true, true, false)) << "a step at each key, never part-way";
  EXPECT_TRUE(glowProbe->IsCreated()) << "the child's components were created when it first became active";
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
  Make(R"({"states": [{"name": "A", "clip": {"length": 4, "events": [{"time": 0.5, "function": "OnMark", "argument": "e"}],
             "curves": [{"property": "localScale.x", "curve": {"keys": [[0, 1], [4, 5]]}}]}}]})");
  world.Step(1);
  animator->SetEnabled(false);
  // These four frames must leave no trace: the time stays at 0.25 / 4 = 0.0625, the scale at 1 +
  // 0.25 = 1.25, and the event at 0.5 s stays unfired.
  world.Step(4);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.0625f);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.25f);
  EXPECT_TRUE(Calls().empty());

  animator->SetEnabled(true);
  // The clip moves from 0.25 s to 0.5 s, giving 0.5 / 4 = 0.125 and landing on the event.
  world.Step(1);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.125f) << "goes on where it stopped";
  EXPECT_THAT(Calls(), ElementsAre("p:e"));

  object->SetActive(false);
  world.Step(2);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.125f) << "an inactive object's animator does not advance";
  object->SetActive(true);
  world.Step(1);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.1875f);

  animator->SetEnabled(false);
  // Brings the clip from 0.75 s to 1.0 s, a quarter of its length. The system tracks no animator
  // afterwards, so a manual advance does not put a disabled one back on its list.
  animator->Update(0.25f);
  EXPECT_FLOAT_EQ(Info().normalizedTime, 0.25f) << "a manual advance works while disabled";
  EXPECT_EQ(AnimationSystem::TrackedCount(), 0u);
}

}  // namespace
