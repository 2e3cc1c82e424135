/*
 * Checks animator controllers from JSON file to running animation. The first tests load
 * controllers and compare their states, triggers and transitions, or the error for a bad file. The
 * next ones reach a controller through a component field and through a template file, where an
 * error must keep the whole chain of files and fields. The last group switches to the game's own
 * assets, loads each animation file and plays the conveyor object's conversion until its clip
 * event calls a method on a component.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "asset_dir.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/assets/assets.h"
#include "platform/scene/method_registry.h"
#include "platform/testing/test_world.h"

using namespace Engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class AnimatorControllerTest : public ::testing::Test {
protected:
  TestWorld world;
  AnimationTest::AssetDir assets;
};

TEST_F(AnimatorControllerTest, LoadsStatesTriggersAndTransitions) {
  // This clip must exist before the controller below is loaded, since the Convert state names it
  // by path.
  assets.Write("Animations/Convert", R"({"length": 1, "events": [{"time": 1, "function": "PrintEvent"}]})");
  assets.Write("Animations/ConveyorObject", R"({
    "defaultState": "Idle",
    "triggers": ["Play"],
    "states": [{"name": "Convert", "clip": "Animations/Convert", "speed": 2},
               {"name": "Idle", "clip": {"length": 3, "loop": true}},
               {"name": "Done", "loop": true}],
    "transitions": [{"from": "Idle", "to": "Convert", "trigger": "Play"},
                    {"from": "Convert", "to": "Done", "exitTime": 1},
                    {"from": "Any State", "to": "Idle", "trigger": "Play", "exitTime": 0.5}]
  })");
  auto loaded = LoadAnimatorController("Animations/ConveyorObject");
  ASSERT_TRUE(loaded) << loaded.Error();
  const AnimatorController& c = *loaded.Value();
  ASSERT_EQ(c.States().size(), 3u);
  // The default is found by name and kept as an index: Idle stands second in the list, so 1 and
  // not the first state.
  EXPECT_EQ(c.DefaultState(), 1);
  // Comparing pointers shows that the controller holds the cached clip and not a second copy.
  EXPECT_EQ(c.States()[0].clip, LoadAnimationClip("Animations/Convert").Value()) << "clips load through the cache";
  EXPECT_FLOAT_EQ(c.States()[0].speed, 2.0f);
  EXPECT_FALSE(c.States()[0].Loops()) << "the clip's own flag";
  EXPECT_TRUE(c.States()[1].Loops());
  EXPECT_FLOAT_EQ(c.States()[1].Length(), 3.0f);
  EXPECT_EQ(c.States()[2].clip, nullptr);
  EXPECT_FLOAT_EQ(c.States()[2].Duration(), 1.0f) << "a state without clip passes one second per pass";
  EXPECT_EQ(c.States()[1].shortNameHash, Animator::StringToHash("Idle"));
  // The full path puts the layer name before the state name, so each state can be found by two
  // different hashes.
  EXPECT_EQ(c.States()[1].fullPathHash, Animator::StringToHash("Base Layer.Idle"));
  EXPECT_EQ(c.FindStateByHash(Animator::StringToHash("Base Layer.Done")), 2);
  ASSERT_EQ(c.Transitions().size(), 3u);
  // A transition keeps its trigger as an index into the trigger list, and -1 when it waits only
  // for the exit time.
  EXPECT_EQ(c.Transitions()[0].trigger, 0);
  // The exit time is optional, so a transition without one differs from a transition with an exit
  // time of 0.
  EXPECT_FALSE(c.Transitions()[0].exitTime.has_value());
  EXPECT_EQ(c.Transitions()[1].trigger, -1);
  EXPECT_FLOAT_EQ(*c.Transitions()[1].exitTime, 1.0f);
  // Any State is not an entry in the state list; as a source it becomes -1.
  EXPECT_EQ(c.Transitions()[2].from, -1);
}

TEST_F(AnimatorControllerTest, BadFilesNameTheFileAndTheField) {
  // The fault sits in the clip and not in a controller, for the UsesBrokenClip case below.
  assets.Write("Animations/BrokenClip", R"({"events": [{"time": "late", "function": "A"}]})");
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // Transitions are checked against the names declared in the same file. UnknownFrom uses Any,
  // which is not the reserved Any State and so is looked up like an ordinary name. MissingClip is
  // matched only up to the field here; the rest of its message is checked after the loop.
  const Case cases[] = {
      {"NoStates", R"({"triggers": []})", "states: missing"},
      {"EmptyStates", R"({"states": []})", "states: a controller needs at least one state"},
      {"Duplicate", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: state \"A\" is already defined"},
      {"Reserved", R"({"states": [{"name": "Any State"}]})", "states[0].name: \"Any State\" cannot name a state"},
      {"UnknownDefault", R"({"defaultState": "B", "states": [{"name": "A"}]})", "defaultState: no state \"B\""},
      {"BadSpeed", R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed: expected a number"},
      {"MissingClip", R"({"states": [{"name": "A", "clip": "Animations/Gone"}]})",
       "states[0].clip: " /* then the clip file's own message */},
      {"UsesBrokenClip", R"({"states": [{"name": "A", "clip": "Animations/BrokenClip"}]})",
       "BrokenClip.json: events[0].time: expected a number, found \"late\""},
      {"BrokenInlineClip", R"({"states": [{"name": "A", "clip": {"loop": 1}}]})",
       "states[0].clip: loop: expected true or false"},
      {"UnknownTo", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nope", "exitTime": 1}]})",
       "transitions[0].to: no state \"Nope\""},
      {"UnknownFrom", R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "exitTime": 1}]})",
       "transitions[0].from: no state \"Any\""},
      {"UnknownTrigger", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "Go"}]})",
       "transitions[0].trigger: no trigger \"Go\""},
      {"NoCondition", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "transitions[0]: a transition needs a \"trigger\" or an \"exitTime\""},
      {"TriggerTwice", R"({"triggers": ["Play", "Play"], "states": [{"name": "A"}]})",
       "triggers[1]: trigger \"Play\" is listed twice"},
  };
  for (const Case& c : cases) {
    std::string file = assets.Write(std::string("Animations/") + c.name, c.text);
    auto loaded = LoadAnimatorController(std::string("Animations/") + c.name);
    EXPECT_FALSE(loaded) << c.name;
    // The controller's own path comes first even when the fault lies in a clip file that it uses.
    EXPECT_THAT(loaded.Error(), StartsWith(file + ": ")) << c.name;
    EXPECT_THAT(loaded.Error(), HasSubstr(c.message)) << c.name;
  }
  // Uses the MissingClip file that the loop wrote, so it has to come after the loop.
  EXPECT_THAT(LoadAnimatorController("Animations/MissingClip").Error(), HasSubstr("Gone.json: cannot open"));
}

// Both lookups throw, which proves that the controller field is resolved from its asset path
// alone.
class NoControllerFileContext : public FieldLoadContext {
public:
  GameObject* ResolveObject(const nlohmann::json&) override { throw FieldError("no objects"); }
  GameObject* ResolveTemplate(const std::string&) override { throw FieldError("no templates"); }
};

TEST_F(AnimatorControllerTest, AnimatorLoadsItsControllerAsADesignerField) {
  assets.Write("Animations/Button", R"({"states": [{"name": "Idle"}, {"name": "PushMe"}]})");
  const ComponentType& type = ComponentTypeOf<Animator>();
  // Returns a pointer into the type's field list. An unknown name throws, so a renamed field fails
  // the test with its name and not through a null pointer.
  auto field = [&](const char* name) {
    for (const FieldInfo& f : type.fields)
      if (f.name == name) return &f;
    throw std::runtime_error(std::string("no field ") + name);
  };
  // The object stays out of the scene until both fields are loaded, so the animator has its
  // controller and speed when it is placed and can start in the default state.
  auto object = world.CreateDetached("Button");
  auto* animator = object->AddComponent<Animator>();
  NoControllerFileContext context;
  field("m_controller")->load(animator, nlohmann::json("Animations/Button"), context);
  field("m_speed")->load(animator, nlohmann::json(0.5), context);
  world.PlaceInScene(world.ActiveScene(), {object});
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "starts in the default state";
  EXPECT_FLOAT_EQ(animator->Speed(), 0.5f);

  auto copy = world.Instantiate(*object);
  auto* copied = copy->GetComponent<Animator>();
  EXPECT_EQ(copied->Controller(), animator->Controller()) << "instances share the controller";
  // The copy was made before this call. Only the original moves to PushMe, so a copy that shared
  // playback state would leave Idle too.
  animator->Play("PushMe");
  EXPECT_TRUE(copied->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "but not the playback";

  try {
    // The field loader turns the failed load into an exception, where LoadAnimatorController
    // returns a result.
    field("m_controller")->load(animator, nlohmann::json("Animations/Absent"), context);
    ADD_FAILURE() << "a missing controller file was accepted";
  } catch (const FieldError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Absent.json: cannot open"));
  }
}

TEST_F(AnimatorControllerTest, TemplateFilesNameTheAnimatorAndItsController) {
  // Templates name their components as text, so the animation types have to be registered before a
  // template is loaded.
  RegisterAnimationComponents();
  assets.Write("Animations/Spin", R"({"states": [{"name": "Spin", "clip": {"length": 1, "loop": true}}]})");
  assets.Write("Animations/Broken", R"({"states": [{"name": "Spin", "speed": "fast"}]})");
  // Written under Resources but loaded below as Prefabs/Spinner: template paths start at that
  // folder, while the controller path inside starts at the asset root.
  assets.Write("Resources/Prefabs/Spinner",
               R"({"root": {"name": "Spinner", "components": [{"type": "Engine.Animator", "fields": {"m_controller": "Animations/Spin"}}]}})");
  // This template uses the short type name Animator, yet the error below must report it as
  // Engine.Animator.
  std::string broken = assets.Write(
      "Resources/Prefabs/BrokenSpinner",
      R"({"root": {"name": "Spinner", "components": [{"type": "Animator", "fields": {"m_controller": "Animations/Broken"}}]}})");

  auto spinner = Assets::LoadTemplate("Prefabs/Spinner");
  ASSERT_TRUE(spinner) << spinner.Error();
  // The first star takes the template out of the load result, the second gives the object itself.
  auto instance = world.Instantiate(**spinner);
  EXPECT_TRUE(instance->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Spin"));

  auto brokenSpinner = Assets::LoadTemplate("Prefabs/BrokenSpinner");
  EXPECT_FALSE(brokenSpinner);
  const std::string& error = brokenSpinner.Error();
  // The three checks follow the message from the outside in: the template file, then the component
  // and field, then the controller file with its own field.
  EXPECT_THAT(error, StartsWith(broken + ": "));
  EXPECT_THAT(error, HasSubstr("component Engine.Animator: field m_controller: "));
  EXPECT_THAT(error, HasSubstr("Broken.json: states[0].speed: expected a number, found \"fast\""));
}

}  // namespace

namespace {

// The game's own animation files: every one loads, and the conveyor object's conversion ends by
// calling PrintEvent once.
class ShippedAnimationsTest : public ::testing::Test {
protected:
  // The initialiser saves the old root before the body replaces it, and the destructor puts it
  // back. The root is static state, so later tests would otherwise read the game's assets.
  ShippedAnimationsTest() : m_previousRoot(Assets::Root()) {
    Assets::SetRoot(std::filesystem::path(CONVEYOR_SOURCE_DIR) / "assets");
  }
  ~ShippedAnimationsTest() override { Assets::SetRoot(m_previousRoot); }
  std::filesystem::path m_previousRoot;
  // Frames of 0.1 s set the time scale for the step counts below.
  TestWorld world{0.1f};
};

TEST_F(ShippedAnimationsTest, EveryFileLoads) {
  std::filesystem::path folder = Assets::Root() / "Animations";
  int files = 0;
  // The iterator does not descend, so files in subfolders are not checked.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::string path = "Animations/" + entry.path().stem().string();
    auto json = Assets::ReadJson(entry.path());
    // Has to be an ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(json) << path;
    // A states entry marks a controller; any other JSON file is taken for a clip. Error is
    // expected to be empty after a successful load.
    std::string error = json->contains("states") ? LoadAnimatorController(path).Error() : LoadAnimationClip(path).Error();
    EXPECT_EQ(error, "") << path;
  }
  // Without this an empty folder would pass, as the loop would check nothing.
  EXPECT_GT(files, 0);
}

class Converter : public Component {
public:
  std::vector<std::string> m_printed;
  // Keeps the argument of each call, so the test sees both how often the event fired and with what
  // text.
  void PrintEvent(const std::string& s) { m_printed.push_back(s); }
};

TEST_F(ShippedAnimationsTest, ConveyorObjectConvertsOnPlay) {
  // World steps advance the animator through this system, so it is added before any stepping.
  world.AddSystem<AnimationSystem>();
  // A clip event holds its target method as text; this registration links that text to the
  // converter's method.
  MethodRegistry::Register<Converter>("PrintEvent", &Converter::PrintEvent);
  auto object = GameObject::Create("Object");
  auto* converter = object->AddComponent<Converter>();
  auto* animator = object->AddComponent<Animator>();
  animator->SetController(LoadAnimatorController("Animations/ConveyorObject").Value());
  // Ten steps make one second, in which a conversion started without the trigger would have time
  // to show itself.
  world.Step(10);
  EXPECT_TRUE(converter->m_printed.empty()) << "nothing plays before the trigger";
  animator->SetTrigger("Play");
  world.Step(20);
  // Twenty steps give two seconds for the conversion. Comparing with a one-element list rejects a
  // missing call, a repeated call and a wrong argument alike.
  EXPECT_EQ(converter->m_printed, std::vector<std::string>{"converted"});
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().y, 1.0f) << "the object ends at its own size";
}

}  // namespace
