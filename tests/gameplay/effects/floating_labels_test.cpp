/*
 * Drives rising amount labels and pinned labels through a real camera and canvas, then reads back
 * their texts, counts and canvas positions. Amounts are added under a key, and the world is
 * stepped to let labels join, rise, fade or follow a target. The fixture makes one world unit
 * project predictably: a 720 x 1280 screen, a camera on the z axis, and a label holder stretched
 * over the canvas, so that x = 0 is the middle and 360 the side.
 */
#include "gameplay/effects/floating_labels.h"

#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using PlumekGameplay::FloatingLabels;

// A camera looking at the origin from 10 units back, and the labels on a full-screen canvas.
class FloatingLabelsTest : public ::testing::Test {
protected:
  FloatingLabelsTest() : world(0.05f) {
    Engine::Screen::SetSize(720, 1280);
    auto camera = Engine::GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>();
    camera->GetTransform().SetPosition({0, 0, -10});
    auto canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    auto holder = Engine::GameObject::Create("Labels", &canvas->GetTransform());
    auto rect = holder->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with no size delta make the holder as large as the canvas, so
    // label positions are measured against the whole screen.
    rect->m_anchorMin = {0, 0};
    rect->m_anchorMax = {1, 1};
    rect->m_sizeDelta = {0, 0};
    labels = holder->AddComponent<FloatingLabels>();
  }
  // A label carries two texts, so the one named "Text" is picked and the position is read from its
  // parent, the object that moves. Inactive labels are not searched: asking for a hidden one fails
  // the test and returns zero.
  glm::vec2 LabelPosition(const std::string& text) const {
    for (const auto& t : labels->GetGameObject().GetComponentsInChildren<Engine::Text>())
      if (t->GetText() == text && t->GetGameObject().Name() == "Text")
        return t->GetTransform().Parent()->Owner().GetComponent<Engine::RectTransform>()->AnchoredPosition();
    ADD_FAILURE() << "no label " << text;
    return {};
  }

  // Declared before the ref, so it is built before the constructor body creates objects and is
  // destroyed after the ref.
  Engine::TestWorld world;
  Engine::Ref<FloatingLabels> labels;
  // Keys are compared by address. Both values are 0, yet the two objects still stand for different
  // keys.
  const int objectA = 0, objectB = 0;
};

TEST_F(FloatingLabelsTest, AmountsOfOneKeyWithinTheWindowJoinOneLabelOthersGetTheirOwn) {
  labels->AddAmount(&objectA, {0, 0, 0}, 2);
  world.Step(2);  // 0.1 s
  labels->AddAmount(&objectA, {0.5f, 0, 0}, 2);
  labels->AddAmount(&objectA, {0.5f, 0, 0}, 1000);
  labels->AddAmount(&objectB, {0, 0, 0}, 6);
  // Object A's three amounts share a label, 2 + 2 + 1000 = 1004, and object B has the second one.
  EXPECT_EQ(labels->RisingCount(), 2u);
  EXPECT_EQ(labels->RisingText(&objectA), "+$1,004");
  EXPECT_EQ(labels->RisingText(&objectB), "+$6");

  world.Step(10);  // 0.5 s without an add: past the window, a new hit starts a new label
  labels->AddAmount(&objectA, {0, 0, 0}, 3);
  // The first two labels are still rising at 0.6 s, so the new one for object A makes three: the
  // joining window closes well before a label fades.
  EXPECT_EQ(labels->RisingCount(), 3u);
  world.Step(40);  // 2 s: every label has risen and faded
  EXPECT_EQ(labels->RisingCount(), 0u);
  EXPECT_EQ(labels->RisingText(&objectA), "");
}

TEST_F(FloatingLabelsTest, PastTheLimitTheOldestLabelGivesWayToTheNewest) {
  labels->m_maxRising = 3;
  // The elements are all 0 but have five addresses, hence five keys.
  const int keys[5] = {};
  for (const int& key : keys) {
    // The pointer difference numbers the amounts 1 to 5, so the last key shows "+$5". The whole
    // loop takes 0.25 s, too short for fading, so a label that is missing afterwards was pushed
    // out by the limit.
    labels->AddAmount(&key, {0, 0, 0}, 1 + (&key - keys));
    world.Step(1);
  }
  EXPECT_EQ(labels->RisingCount(), 3u);
  EXPECT_EQ(labels->RisingText(&keys[0]), "") << "the oldest went first";
  EXPECT_EQ(labels->RisingText(&keys[1]), "");
  EXPECT_EQ(labels->RisingText(&keys[4]), "+$5");
  // Counting inactive objects too shows that labels pushed out do not pile up hidden under the
  // holder.
  EXPECT_EQ(labels->GetGameObject().GetComponentsInChildren<Engine::Text>(true).size(), 6u) << "three labels of two texts";
}

TEST_F(FloatingLabelsTest, ALabelRisesFromTheScreenPointOfItsWorldPoint) {
  labels->AddAmount(&objectA, {0, 0, 0}, 5);
  world.Step(1);
  const glm::vec2 start = LabelPosition("+$5");
  EXPECT_NEAR(start.x, 0.0f, 1e-3f) << "the world origin is the middle of the screen";
  world.Step(6);
  const glm::vec2 later = LabelPosition("+$5");
  EXPECT_NEAR(later.x, start.x, 1e-3f);
  EXPECT_GT(later.y, start.y + 20.0f);
}

TEST_F(FloatingLabelsTest, AnAmountEarnedAtTheScreensEdgeShowsWhole) {
  // The camera sees about 4 units either side at this depth: 5 units out is past the edge.
  struct Case {
    float x;
    std::int64_t amount;
    std::string text;
  };
  // The amounts differ because LabelPosition finds a label by its text, and each case's address
  // serves as its key, which keeps the labels from joining.
  const Case cases[] = {{-5.0f, 1234567, "+$1,234,567"}, {5.0f, 8, "+$8"}, {-30.0f, 99, "+$99"}, {3.5f, 4200, "+$4,200"}};
  for (const Case& c : cases) labels->AddAmount(&c, {c.x, 0, 0}, c.amount);
  // The first pass runs before any step, so AddAmount itself has to place the label inside the
  // screen.
  for (int frame = 0; frame < 2; ++frame) {  // where they appear, and as they rise
    for (const Case& c : cases) {
      const float centre = LabelPosition(c.text).x;
      // Half the text's width, taking 0.7 of the font size per character: the 11 characters of
      // "+$1,234,567" give 3.85 font sizes.
      const float half = 0.35f * static_cast<float>(c.text.size()) * static_cast<float>(labels->m_fontSize);
      EXPECT_LE(std::abs(centre) + half, 360.0f) << c.text << " at x = " << c.x;
      EXPECT_GT(std::abs(centre), 150.0f) << c.text << " stays near its edge";
      EXPECT_EQ(centre < 0.0f, c.x < 0.0f) << c.text;
    }
    world.Step(4);
  }
}

TEST_F(FloatingLabelsTest, APinnedLabelFollowsItsTargetAndGoesWithIt) {
  auto target = Engine::GameObject::Create("Golden");
  labels->Pin(target, {0, 1, 0}, "x2");
  world.Step(1);
  const glm::vec2 before = LabelPosition("x2");
  target->GetTransform().SetPosition({2, 0, 0});
  world.Step(1);
  EXPECT_GT(LabelPosition("x2").x, before.x + 10.0f);
  EXPECT_EQ(labels->PinnedCount(), 1u);
  Engine::DestroyImmediate(target.Get());
  // The label finds out about the lost target while the world steps, so the counts are read after
  // stepping. The search below includes inactive objects, so merely hiding the label would not
  // pass.
  world.Step(2);
  EXPECT_EQ(labels->PinnedCount(), 0u);
  EXPECT_TRUE(labels->GetGameObject().GetComponentsInChildren<Engine::Text>(true).empty()) << "its label is gone too";
}

TEST_F(FloatingLabelsTest, APinnedLabelShowsWholeWhileItsPointIsOnScreenAndHidesPastTheSide) {
  // The camera sees 3.25 units either side at this depth.
  labels->m_pinnedFontSize = 60;
  auto target = Engine::GameObject::Create("Golden");
  labels->Pin(target, {0, 0, 0}, "x2");
  // 0.35 * 2 characters * 60 = 42, so a fully visible label has its centre no further than 360 -
  // 42 = 318 from the middle.
  const float half = 0.35f * 2.0f * 60.0f;
  struct Case {
    float x;
    bool shown;
  };
  // At 3.2 the point lies at about 3.2 / 3.25 * 360 = 354, still on screen, but the label must be
  // pushed in to 318 to show whole. At 3.4 the point itself is outside, so the label hides instead
  // of sticking to the edge.
  for (const Case& c : {Case{3.2f, true}, Case{-3.2f, true}, Case{2.0f, true}, Case{3.4f, false}, Case{-9.0f, false}}) {
    target->GetTransform().SetPosition({c.x, 0, 0});
    world.Step(1);
    const auto texts = labels->GetGameObject().GetComponentsInChildren<Engine::Text>(false);
    EXPECT_EQ(!texts.empty(), c.shown) << "x = " << c.x;
    // LabelPosition skips inactive labels and would report a failure for a hidden one.
    if (!c.shown || texts.empty()) continue;
    const float centre = LabelPosition("x2").x;
    EXPECT_LE(std::abs(centre) + half, 360.0f) << "x = " << c.x;
    EXPECT_EQ(centre < 0.0f, c.x < 0.0f) << "x = " << c.x;
  }
}

}  // namespace
