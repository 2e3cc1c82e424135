/*
 * Opens pop-ups from templates on the start-up scene's canvas and checks how they are counted,
 * placed and closed, directly, through the core UI and through the facade. The fixture offers two
 * templates: a plain one, whose callback runs within Close, and an animated one, whose callback
 * waits for a one-second outro. Shown and closed events and close sounds are recorded in the
 * fixture. A closed pop-up stays counted until its object is destroyed at the end of the frame, so
 * the tests step the world before they expect a lower count.
 */
#include "core/ui/pop_up_base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../platform/scene/header_examples.h"
#include "core/bootstrap/core_events.h"
#include "core/bootstrap/register_core_components.h"
#include "platform/assets/assets.h"
#include "core/bootstrap/core_service_factories.h"
#include "core/services/network_settings.h"
#include "core/ui/core_ui.h"
#include "core/ui/pop_up_info.h"
#include "core/ui/ui_events.h"
#include "core/umbrella/plumek.h"
#include "platform/ui/text.h"
#include "panel_controller.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "startup_scene.h"

namespace FrameworkTest {
// Adds nothing to the base, so the tests see the base's own behaviour, and gives the templates a
// component type to ask for.
class TestPopUp : public PlumekCore::UI::PopUpBase {};
}  // namespace FrameworkTest

namespace {

using namespace FrameworkTest;
using Engine::GameObject;
using Engine::Ref;
using PlumekCore::Events::CoreEvents;
using PlumekCore::Events::UIEvents;
using PlumekCore::UI::PopUpBase;

class PopUpTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The outro tests depend on this system: it moves the animators on as the world steps.
    world.AddSystem<Engine::AnimationSystem>();
    scene.Place(world);
    PlumekCore::CoreServiceFactories::Get().playPopUpCloseSound = [this] { ++m_closeSounds; };
    UIEvents::PopUpShown.Add(this, [this](int n) { m_events.push_back("shown " + std::to_string(n)); });
    UIEvents::PopUpClosed.Add(this, [this](int n) { m_events.push_back("closed " + std::to_string(n)); });
    plain = world.CreateTemplateObject("Plain");
    plain->AddComponent<TestPopUp>();
    animated = world.CreateTemplateObject("Animated");
    // The outro needs two parts: the controller holds the states and their clips, and the
    // UIAnimator is told the name of the state to play.
    animated->AddComponent<Engine::Animator>()->SetController(PanelController());
    animated->AddComponent<PlumekCore::UI::UIAnimator>()->AddState(PopUpBase::ANIM_OUTRO);
    animated->AddComponent<TestPopUp>();
  }

  // The callback keeps the pointer and writes through it when the pop-up closes, perhaps many
  // frames later, so the counter has to live until then.
  Engine::Ref<TestPopUp> Open(const Ref<GameObject>& popupTemplate, int* closedCount) {
    return PopUpBase::ShowPopup<TestPopUp>(popupTemplate, [closedCount] { ++*closedCount; });
  }

  // Declared before the world: its teardown destroys pop-ups, which still report here.
  int m_closeSounds = 0;
  std::vector<std::string> m_events;
  Engine::TestWorld world;
  StartupScene scene{world};
  Ref<GameObject> plain;
  Ref<GameObject> animated;
};

TEST_F(PopUpTest, HeaderExampleOpensATemplateByItsResourcePath) {
  // The BEGIN and END markers below name the header whose example they repeat. The list of blocks
  // missing there has to be empty, so header and test must be changed together.
  EXPECT_EQ(HeaderExamples::BlocksMissingFromHeaders(CONVEYOR_SOURCE_DIR, "tests/core/framework/pop_up_base_test.cpp", ""),
            std::vector<std::string>{});
  // The JSON names its component by the string "PopUpInfo", so the component types have to be
  // registered before the template is loaded.
  PlumekCore::RegisterCoreComponents();
  std::string pattern = (std::filesystem::temp_directory_path() / "popup-example-XXXXXX").string();
  // mkdtemp replaces the trailing X characters in place, so pattern holds the real directory name
  // only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  std::filesystem::create_directories(root / "Resources/Prefabs");
  std::ofstream(root / "Resources/Prefabs/InfoPopUp.json")
      << R"({ "root": { "id": "p", "name": "InfoPopUp", "components": [ { "type": "PopUpInfo" } ] } })";
  const std::filesystem::path previousRoot = Engine::Assets::Root();
  Engine::Assets::SetRoot(root);
  // Drops templates cached under the previous root, so that the path is looked up in the new
  // directory.
  Engine::Assets::ClearCache();
  bool closed = false;
  // BEGIN core/ui/pop_up_base.h
  auto popup = PlumekCore::UI::PopUpBase::ShowPopup<PlumekCore::UI::PopUpInfo>(
      "Prefabs/InfoPopUp", [&closed] { closed = true; });   // null without a pop-up canvas
  // END core/ui/pop_up_base.h
  Engine::Assets::ClearCache();
  Engine::Assets::SetRoot(previousRoot);
  std::filesystem::remove_all(root);
  // Checked only after the previous root is back and the directory is gone, because a failing
  // ASSERT leaves the test at once and would skip that tidying up.
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetTransform().Parent(), &scene.canvas->GetTransform());
  popup->Close();
  EXPECT_TRUE(closed);
}

TEST_F(PopUpTest, CoreUIHeaderExampleOpensTheInformationPopUpWithItsText) {
  auto coreUIInterface = scene.root->GetComponent<PlumekCore::Interface::CoreUIInterface>();
  // A separate CoreUI, so that the example can show Initialise; the interface it gets is the one
  // in the placed scene.
  PlumekCore::UI::CoreUI coreUI;
  bool closed = false;
  // BEGIN core/ui/core_ui.h
  coreUI.Initialise(coreUIInterface);
  coreUI.ShowInfoPopUp([&closed] { closed = true; }, "Saved!");
  // END core/ui/core_ui.h
  auto info = world.FindFirstActive<PlumekCore::UI::PopUpInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetTransform().Parent(), &scene.canvas->GetTransform());
  info->Close();
  EXPECT_TRUE(closed);
}

TEST_F(PopUpTest, PopUpsAreCountedPlacedOnTopAndUncountedWhenDestroyed) {
  int closedA = 0, closedB = 0;
  auto a = Open(plain, &closedA);
  auto b = Open(plain, &closedB);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Engine::Transform& canvas = scene.canvas->GetTransform();
  EXPECT_EQ(a->GetTransform().Parent(), &canvas);
  EXPECT_EQ(&canvas.GetChild(canvas.ChildCount() - 1), &b->GetTransform()) << "the newest is drawn last";
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);

  // Taken before Close, so that the reference can tell afterwards whether the object still exists.
  Ref<GameObject> aObject = &a->GetGameObject();
  a->Close();
  EXPECT_EQ(closedA, 1) << "no animator: the callback runs at once";
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 2) << "still counted until the end of the frame";
  world.Step(1);
  EXPECT_FALSE(aObject);
  b->Close();
  world.Step(1);
  EXPECT_FALSE(PopUpBase::IsTherePopupActive());
  // The number in each event is the count after the change: closing the first of two pop-ups
  // reports 1, closing the second reports 0.
  EXPECT_EQ(m_events, (std::vector<std::string>{"shown 1", "shown 2", "closed 1", "closed 0"}));
  EXPECT_EQ(m_closeSounds, 2);
}

TEST_F(PopUpTest, BackKeyClosesOnlyALonePopUpThatAllowsIt) {
  int closedA = 0, closedB = 0;
  auto a = Open(plain, &closedA);
  Open(plain, &closedB);
  CoreEvents::SendSystemBackPressedEvent();
  EXPECT_EQ(closedA + closedB, 0) << "two open: the back key closes neither";
  a->Close();
  world.Step(1);
  CoreEvents::SendSystemBackPressedEvent();
  EXPECT_EQ(closedB, 1);
  world.Step(1);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

  auto force = PopUpBase::ShowPopup<PlumekCore::UI::PopUpForceConnection>(scene.forceTemplate, nullptr);
  ASSERT_NE(force, nullptr);
  CoreEvents::SendSystemBackPressedEvent();
  world.Step(1);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "the force-connection pop-up ignores the back key";
}

TEST_F(PopUpTest, OutroRunsTheClosedCallbackOnceWhenItEnds) {
  int closed = 0;
  auto popup = Open(animated, &closed);
  auto controller = popup->GetComponent<Engine::Animator>();
  Ref<GameObject> object = &popup->GetGameObject();
  popup->Close();
  // The outro lasts one second. Half a second in, the second Close must change nothing; the 0.55
  // seconds stepped further down bring the total to 1.05, just past the end.
  world.StepSeconds(0.5);
  popup->Close();
  EXPECT_EQ(m_closeSounds, 1) << "a second Close while closing is ignored";
  EXPECT_TRUE(controller->GetCurrentAnimatorStateInfo(0).IsName(PopUpBase::ANIM_OUTRO));
  EXPECT_NEAR(controller->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.02f) << "not restarted";
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(object);
  world.StepSeconds(0.55);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(object) << "destroyed at the end of the frame the Outro ended";
  world.Step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, OutroThatCannotPlayClosesAtOnce) {
  int closed = 0;
  auto popup = Open(animated, &closed);
  // Disabled before Close, so the outro cannot even start and the callback runs within the call. A
  // stall after the start is a different path, covered by the next test.
  popup->GetComponent<Engine::Animator>()->SetEnabled(false);
  popup->Close();
  EXPECT_EQ(closed, 1);
  world.Step(1);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

// An Outro that stops going on mid-way gives way to the closing step, so the pop-up is not
// counted for ever (which would leave the back key dead for every later pop-up).
TEST_F(PopUpTest, StalledOutroStillCloses) {
  // Times count from Close, and the stall itself comes at 0.3 seconds. A stillOpenAt of 0 leaves
  // out the check that the pop-up is still open.
  struct Case {
    const char* name;
    std::function<void(TestPopUp&)> stall;
    double stillOpenAt;  // seconds after Close
    double closedBy;
  };
  const Case cases[] = {
      {"controller disabled", [](TestPopUp& p) { p.GetComponent<Engine::Animator>()->SetEnabled(false); }, 0.0, 0.35},
      {"animator disabled", [](TestPopUp& p) { p.GetComponent<PlumekCore::UI::UIAnimator>()->SetEnabled(false); }, 0.0,
       0.35},
      {"object deactivated", [](TestPopUp& p) { p.GetGameObject().SetActive(false); }, 0.0, 0.35},
      // Frozen: no end after the clip's second plus the margin.
      {"controller frozen", [](TestPopUp& p) { p.GetComponent<Engine::Animator>()->SetSpeed(0.0f); }, 1.9, 2.1},
  };
  for (const Case& c : cases) {
    int closed = 0;
    auto popup = Open(animated, &closed);
    Ref<GameObject> object = &popup->GetGameObject();
    popup->Close();
    world.StepSeconds(0.3);
    c.stall(*popup);
    if (c.stillOpenAt > 0.0) {
      world.StepSeconds(c.stillOpenAt - 0.3);
      EXPECT_EQ(closed, 0) << c.name;
    }
    // Steps the time that remains: 0.35 - 0.3 = 0.05 seconds for a stall that is noticed quickly,
    // and 2.1 - 1.9 = 0.2 seconds for the frozen controller, which is given up only after a time
    // limit.
    world.StepSeconds(c.closedBy - std::max(c.stillOpenAt, 0.3));
    EXPECT_EQ(closed, 1) << c.name;
    EXPECT_FALSE(object) << c.name;
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0) << c.name;

    // The back key closes a pop-up only when it is the only one counted, so closing this new one
    // shows that the stalled one has left the count.
    int next = 0;
    Open(plain, &next);
    CoreEvents::SendSystemBackPressedEvent();
    world.Step(1);
    EXPECT_EQ(next, 1) << c.name << ": the back key works again";
    // Long enough to pass the time limit of the frozen case too, so a closing step still pending
    // from an early close would show as a second callback.
    world.StepSeconds(2.0);
    EXPECT_EQ(closed, 1) << c.name << ": once";
  }
}

TEST_F(PopUpTest, PopUpNeverInitialisedIsNeverCounted) {
  // This component never goes through ShowPopup. Destroying it must neither lower the count of the
  // one pop-up that is open nor raise a closed event.
  auto byHand = GameObject::Create("ByHand");
  byHand->AddComponent<TestPopUp>();
  int closed = 0;
  Open(plain, &closed);
  Engine::DestroyImmediate(byHand);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
  EXPECT_EQ(m_events, (std::vector<std::string>{"shown 1"}));
}

TEST_F(PopUpTest, WithoutCanvasNothingIsPlacedOrCounted) {
  Engine::DestroyImmediate(scene.canvas);
  auto instance = world.Instantiate(*plain);
  // The null result comes with an instance that still has no parent, so a missing canvas leaves it
  // unattached as well as uncounted.
  EXPECT_EQ(PopUpBase::InitialisePopup<TestPopUp>(instance, nullptr), nullptr);
  EXPECT_EQ(instance->GetTransform().Parent(), nullptr);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  // Through CoreUI the missing canvas ends in an exception and not in a null result.
  EXPECT_THROW(PlumekCore::Bootstrap::Instance()->GetCoreUI()->ShowInfoPopUp(nullptr, "text"),
               Engine::MissingReferenceError);
}

TEST_F(PopUpTest, ForceConnectionClosesItselfAfterItsFirstSecondOnline) {
  // The override fixes the network state the pop-up sees, so the outcome does not depend on the
  // machine running the test.
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(false);
  int closedOnline = 0;
  PopUpBase::ShowPopup<PlumekCore::UI::PopUpForceConnection>(scene.forceTemplate, [&] { ++closedOnline; });
  world.StepSeconds(0.9);
  EXPECT_EQ(closedOnline, 0) << "reachable from the start: still open before its first check";
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
  // 0.9 + 0.15 = 1.05 seconds, just past the check at one second.
  world.StepSeconds(0.15);
  EXPECT_EQ(closedOnline, 1) << "closed by the check at one second";
  world.Step(1);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(true);
  int closed = 0;
  PopUpBase::ShowPopup<PlumekCore::UI::PopUpForceConnection>(scene.forceTemplate, [&] { ++closed; });
  world.StepSeconds(2.5);
  EXPECT_EQ(closed, 0) << "offline: it stays";
  PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(false);
  // A little more than one second, so that a check falls within it wherever the pop-up stands
  // between two checks.
  world.StepSeconds(1.05);
  EXPECT_EQ(closed, 1);
}

// The facade's pop-up, canvas and network operations reach the services the start-up made.
TEST_F(PopUpTest, FacadeOpensTheInfoPopUpOnThePopUpCanvasWithItsBodyText) {
  auto body = scene.infoTemplate->AddComponent<Engine::Text>();
  body->m_text = "Template text";
  // Points at the template's own Text. In the copy the reference has to lead to the copy's Text,
  // otherwise the override would be written into the template.
  scene.infoTemplate->GetComponent<PlumekCore::UI::PopUpInfo>()->m_bodyText = body;
  auto* core = PlumekCore::Umbrella::Instance().Core();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->GetCanvas().Get(), scene.canvas->GetComponent<Engine::Canvas>());

  struct Case {
    std::string overrideText;
    std::string shown;
  };
  // An empty override keeps the template's text. Running it second also shows that "Saved!" from
  // the first round has left no trace in the template.
  for (const Case& c : {Case{"Saved!", "Saved!"}, Case{"", "Template text"}}) {
    int closed = 0;
    Plumek::ShowPopUpInfo([&] { ++closed; }, c.overrideText);
    // Exactly one child has to be there, since the next line takes child 0 to be the new pop-up.
    ASSERT_EQ(scene.canvas->GetTransform().ChildCount(), 1u) << c.overrideText;
    GameObject& popup = scene.canvas->GetTransform().GetChild(0).Owner();
    EXPECT_EQ(popup.GetComponent<Engine::Text>()->m_text, c.shown);
    EXPECT_EQ(body->m_text, "Template text") << "the template is left as it was";
    popup.GetComponent<PlumekCore::UI::PopUpInfo>()->Close();
    world.Step(1);
    EXPECT_EQ(closed, 1) << c.overrideText;
    EXPECT_EQ(scene.canvas->GetTransform().ChildCount(), 0u);
  }

  for (bool offline : {true, false}) {
    PlumekCore::Network::NetworkSettings::SetAirplaneModeOverride(offline);
    EXPECT_EQ(Plumek::IsInAirplaneMode(), offline);
    EXPECT_TRUE(Plumek::CheckCanPlay()) << "the check passes offline too";
  }
  auto device = PlumekCore::Bootstrap::Instance()->GetDeviceSettingsManager();
  // The language and region may differ from machine to machine, so the facade is compared with the
  // device service and not with fixed values.
  EXPECT_EQ(core->DeviceGetLanguageCode(), device->GetLanguageCode());
  EXPECT_FALSE(core->DeviceGetLanguageCode().empty());
  EXPECT_EQ(core->DeviceGetRegion(), device->GetRegion());
}

}  // namespace
