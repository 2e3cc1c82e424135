/*
 * Presses elements of small canvases through a headless world and checks who hears about it. Input
 * is queued in screen pixels and takes effect when the world steps; the event system then notifies
 * the elements, whose recorders append to one static log that the tests compare in order. Because
 * the log is shared, a test clears it before the next phase. The later tests swap the recorder for
 * a button and follow a press into selection, click subscribers and methods bound by name.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include "platform/scene/log.h"
#include "platform/ui/selectable.h"
#include "ui_fixture.h"

namespace Engine {

// Outside the unnamed namespace so its registered name is "Engine.Shop".
class Shop : public Component {
public:
  std::vector<std::string> calls;
  void Buy() { calls.push_back("Buy"); }
  void BuyMany(int n) { calls.push_back("BuyMany " + std::to_string(n)); }
  void Say(const std::string& s) { calls.push_back("Say " + s); }
  // Throws so that the bound-action test can show the actions listed after it still run.
  void Fail() { throw std::runtime_error("out of stock"); }
};

namespace {

using Log_ = std::vector<std::string>;

class EventTest : public UiTest {
protected:
  EventTest() {
    // The log is static and outlives a test, so entries left by an earlier one would break the
    // comparisons.
    Recorder::s_log.clear();
    canvas = MakeCanvas();
  }
  // Canvas centre is pixel (360, 640) on the 720 x 1280 screen.
  Ref<GameObject> Pressable(const std::string& name, const Ref<GameObject>& parent, glm::vec2 centre, glm::vec2 size) {
    // At this screen size one canvas unit is one pixel, so a centre of (50, 0) lands on pixel
    // (410, 640).
    auto go = MakeImage(name, parent, centre, size);
    go->AddComponent<Recorder>();
    return go;
  }
  Ref<GameObject> canvas;
};

TEST_F(EventTest, LaterSiblingsAndChildrenAreHitBeforeWhatTheyCover) {
  auto under = Pressable("Under", canvas, {0, 0}, {300, 300});
  auto over = Pressable("Over", canvas, {50, 0}, {100, 100});
  Pressable("Child", under, {-100, 0}, {50, 50});

  // Under spans x 210..510 and Over x 360..460, so 410 lies in both and the later sibling wins.
  // Child spans x 235..285, which is why 260 hits it and 230 misses it.
  Tap({410, 640});  // inside both Under and Over
  Tap({260, 640});  // Under's child (drawn over Under)
  Tap({230, 540});  // Under only
  Tap({10, 10});    // nothing
  EXPECT_EQ(Recorder::s_log, (Log_{"Over:down:0", "Over:up:0", "Over:click:0", "Child:down:0", "Child:up:0",
                                   "Child:click:0", "Under:down:0", "Under:up:0", "Under:click:0"}));

  Recorder::s_log.clear();
  over->GetTransform().SetAsFirstSibling();  // now drawn beneath Under
  Tap({410, 640});
  EXPECT_EQ(Recorder::s_log.front(), "Under:down:0");

  Recorder::s_log.clear();
  // Under is still drawn on top here; the press reaches Over because Under no longer takes part in
  // the hit test.
  under->GetComponent<Image>()->m_raycastTarget = false;
    Tap({410, 640});
  EXPECT_EQ(Recorder::s_log.front(), "Over:down:0") << "a graphic that is no raycast target lets presses through";
}

TEST_F(EventTest, HigherCanvasIsHitFirstAndBlockingGroupsLetPressesThrough) {
  Pressable("Low", canvas, {0, 0}, {200, 200});
  auto popups = MakeCanvas("Popups", 10);
  auto popup = Pressable("Popup", popups, {0, 0}, {100, 100});
  Tap({360, 640});
  EXPECT_EQ(Recorder::s_log.front(), "Popup:down:0");

  Recorder::s_log.clear();
  // Popup keeps its place above Low and still covers the pixel. Just its group changes, so the
  // press falls through to the lower canvas.
  popup->AddComponent<CanvasGroup>()->m_blocksRaycasts = false;
  Tap({360, 640});
  EXPECT_EQ(Recorder::s_log.front(), "Low:down:0");
}

TEST_F(EventTest, ReleaseGoesToThePressedElementWhereverTheFingerEnds) {
  Pressable("A", canvas, {-200, 0}, {100, 100});
  Pressable("B", canvas, {200, 0}, {100, 100});
  Input::QueueDown(0, {160, 640});  // on A
  world.Step();
  // The move is queued ahead of the release, so the finger is already over B when it lifts. A
  // spans x 110..210 and B x 510..610.
  Input::QueueMove(0, {560, 640});  // over B
  Input::QueueUp(0);
  world.Step();
  EXPECT_EQ(Recorder::s_log, (Log_{"A:down:0", "A:up:0"})) << "no click when lifted elsewhere, B hears nothing";

  Recorder::s_log.clear();
  // Press and release queued before one step are both delivered, in order, even though the finger
  // ends elsewhere.
  Input::QueueDown(0, {160, 640});
  Input::QueueUp(0, {5, 5});  // lifted off every element
  world.Step();
  EXPECT_EQ(Recorder::s_log, (Log_{"A:down:0", "A:up:0"}));
}

TEST_F(EventTest, EachFingerHasItsOwnPressAndRelease) {
  // Covers the whole screen so both fingers press the same element, and the finger number in the
  // log is what tells them apart.
  auto area = Pressable("Area", canvas, {0, 0}, {720, 1280});
  Input::QueueDown(0, {100, 100});
  world.Step();
  Input::QueueDown(1, {600, 1000});
  world.Step();
  // Finger 0 lifts while finger 1 is still down; its click must not end or consume the other
  // press.
  Input::QueueUp(0);
  world.Step();
  Input::QueueUp(1);
  world.Step();
  EXPECT_EQ(Recorder::s_log, (Log_{"Area:down:0", "Area:down:1", "Area:up:0", "Area:click:0", "Area:up:1",
                                   "Area:click:1"}));
  (void)area;
}

TEST_F(EventTest, PressesBubbleToTheFirstParentThatHandlesThem) {
  auto panel = Pressable("Panel", canvas, {0, 0}, {400, 400});
  // The icon is drawn over the panel and is hit first. The log shows the panel's name because that
  // is where the handler sits.
  MakeImage("Icon", panel, {0, 0}, {50, 50});  // no handler of its own
  Tap({360, 640});
  EXPECT_EQ(Recorder::s_log, (Log_{"Panel:down:0", "Panel:up:0", "Panel:click:0"}));

  Recorder::s_log.clear();
  panel->GetComponent<Recorder>()->SetEnabled(false);
  Tap({360, 640});
  EXPECT_TRUE(Recorder::s_log.empty()) << "disabled handlers hear nothing";
}

TEST_F(EventTest, PressingAButtonSelectsItAndClicksItPressingElsewhereClears) {
  auto go = MakeImage("Buy", canvas, {0, 0}, {200, 80});
  auto button = go->AddComponent<Button>();
  int clicks = 0;
  button->OnClick.Add(&clicks, [&] { ++clicks; });
  auto label = MakeImage("Label", go, {0, 0}, {100, 40});

  Tap({360, 640});  // on the label, which bubbles to the button
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->CurrentSelected(), go);

  // Press and release are split over two steps so the selection can be checked before the finger
  // lifts.
  Input::QueueDown(0, {360, 640});
  world.Step();
  EXPECT_EQ(events->CurrentSelected(), go) << "selected in the frame of the press";
  Input::QueueUp(0);
  world.Step();
  EXPECT_EQ(clicks, 2);

  Tap({10, 10});  // empty screen
  EXPECT_EQ(events->CurrentSelected(), nullptr);

  // The tap on empty screen has already cleared the selection, so the null check below proves that
  // this press does not select the button.
  button->SetInteractable(false);
  Tap({360, 640});
  EXPECT_EQ(clicks, 2) << "not interactable: no click";
  EXPECT_EQ(events->CurrentSelected(), nullptr);

  // Switched back on first, so that the group added next is the sole reason the click is refused.
  button->SetInteractable(true);
  go->AddComponent<CanvasGroup>()->m_interactable = false;
  Tap({360, 640});
  EXPECT_EQ(clicks, 2) << "a group without interaction switches the button off";
  (void)label;
}

TEST_F(EventTest, BoundPressActionsRunInOrderAndReportWhatCannotBeFound) {
  // A static initialiser runs once per process, so the names are registered a single time even if
  // the test is repeated.
  static bool s_registered = [] {
    MethodRegistry::Register("Buy", &Shop::Buy);
    MethodRegistry::Register("BuyMany", &Shop::BuyMany);
    MethodRegistry::Register("Say", &Shop::Say);
    MethodRegistry::Register("Fail", &Shop::Fail);
    return true;
  }();
  (void)s_registered;
  auto go = MakeImage("Buy", canvas, {0, 0}, {200, 80});
  auto button = go->AddComponent<Button>();
  auto shopObject = GameObject::Create("Shop");
  auto shop = shopObject->AddComponent<Shop>();
  auto flag = GameObject::Create("Flag");
  // The fields are the target object, the component name, the method and a text argument. The
  // short name, the name with its namespace and an empty name all reach the same Shop.
  BoundCall buy{shopObject, "Shop", "Buy", ""};
  BoundCall many{shopObject, "Engine.Shop", "BuyMany", ""};
  // The number is stored as a float and arrives as the int 3, giving "BuyMany 3".
  many.number = 3.0f;
  BoundCall say{shopObject, "", "Say", "hi"};
  // The bool argument is left at its default, which switches the flag off.
  BoundCall hide{flag, "GameObject", "SetActive", ""};
  BoundCall fail{shopObject, "Shop", "Fail", ""};
  BoundCall missing{shopObject, "Shop", "Sell", ""};
  // Counted from zero, the unknown method is action 5, the index the validation error names. The
  // last buy follows both failing actions to show that neither stops the run.
  button->m_onClick.calls = {buy, many, say, hide, fail, missing, buy};
  EXPECT_FALSE(button->m_onClick.Validate().IsOk());
  EXPECT_NE(button->m_onClick.Validate().Error().find("action 5"), std::string::npos);
  int order = 0;
  // Stores how many calls the shop had recorded when the subscriber ran: 4 means that all the
  // bound actions came first.
  button->OnClick.Add(&order, [&] { order = static_cast<int>(shop->calls.size()); });

  EXPECT_TRUE(events->ClickObjectNamed("Buy"));
  EXPECT_EQ(shop->calls, (std::vector<std::string>{"Buy", "BuyMany 3", "Say hi", "Buy"}));
  EXPECT_FALSE(flag->ActiveSelf());
  EXPECT_EQ(order, 4) << "code subscribers after the bound actions";
  // Validating twice above adds nothing to this count; it comes from running the actions.
  EXPECT_EQ(Log::ErrorCount(), 2) << "the throwing method and the unknown one";
  EXPECT_NE(Log::LastError().find("Sell"), std::string::npos);
  EXPECT_EQ(events->CurrentSelected(), go);

  EXPECT_FALSE(events->ClickObjectNamed("Nothing"));
  go->SetActive(false);
  EXPECT_FALSE(events->ClickObjectNamed("Buy")) << "inactive controls cannot be pressed";
}

}  // namespace
}  // namespace Engine
