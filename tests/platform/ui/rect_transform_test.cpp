/*
 * Checks how anchors, pivot, size and transform become a rectangle. The first test does the
 * arithmetic on a plain layout without a world; the others read the screen rectangle of elements
 * on a 720 x 1280 canvas, where one unit is one pixel and y grows upwards.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "ui_fixture.h"

namespace Engine {
namespace {

struct RectCase {
  const char* what;
  // Given as lower anchor, upper anchor, pivot, then the size added to the span between the
  // anchors.
  RectLayout layout;
  glm::vec2 anchored;
  Rect expectedInParent;  // the element's rectangle in the parent's space
};

// Parent rectangle: 400 x 200 with its pivot at the centre, so it spans (-200, -100) .. (200, 100).
TEST(RectLayoutTest, AnchorsPivotAndSizeGiveTheRectangleInTheParent) {
  const Rect parent{{-200.0f, -100.0f}, {400.0f, 200.0f}};
  // With insets, the stretched 400 x 200 shrinks by (20, 40) to 380 x 160 about the centre. At the
  // top-right, the anchor (200, 100) plus the offset (-10, -5) puts the pivot at (190, 95), and
  // taking off the size 80 x 30 gives (110, 65).
  const RectCase cases[] = {
      {"centred fixed size", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.0f, 50.0f}}, {0, 0},
       {{-50.0f, -25.0f}, {100.0f, 50.0f}}},
      {"stretch fills", RectLayout::Stretch(), {0, 0}, parent},
      {"stretch with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20.0f, -40.0f}}, {0, 0},
       {{-190.0f, -80.0f}, {380.0f, 160.0f}}},
      {"top-right corner, pivot top-right", {{1, 1}, {1, 1}, {1, 1}, {80.0f, 30.0f}}, {-10.0f, -5.0f},
       {{110.0f, 65.0f}, {80.0f, 30.0f}}},
      {"bottom-left, pivot bottom-left", {{0, 0}, {0, 0}, {0, 0}, {60.0f, 20.0f}}, {15.0f, 5.0f},
       {{-185.0f, -95.0f}, {60.0f, 20.0f}}},
      {"horizontal stretch at the top", {{0, 1}, {1, 1}, {0.5f, 1.0f}, {0.0f, 40.0f}}, {0, 0},
       {{-200.0f, 60.0f}, {400.0f, 40.0f}}},
      {"anchors spanning the left half", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}}, {0, 0},
       {{-200.0f, -100.0f}, {200.0f, 200.0f}}},
  };
  for (const RectCase& c : cases) {
    // The layout yields the rectangle relative to its own pivot. Adding the pivot's place in the
    // parent, which is the anchor reference plus the anchored offset, makes it comparable with the
    // expected one.
    Rect own = c.layout.RectIn(parent);
    glm::vec2 pivot = c.layout.AnchorReference(parent) + c.anchored;
    Rect inParent{pivot + own.position, own.size};
    EXPECT_EQ(inParent.position, c.expectedInParent.position) << c.what;
    EXPECT_EQ(inParent.size, c.expectedInParent.size) << c.what;
    // For the top-right case this is (-80, -30): the whole rectangle lies below and to the left of
    // its pivot.
    EXPECT_EQ(own.position, -own.size * c.layout.pivot) << c.what << ": origin at the pivot";
  }
}

TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
  auto canvas = MakeCanvas();
  auto rt = GameObject::Create("Panel", &canvas->GetTransform())->AddComponent<RectTransform>();
  // Anchored to the parent's corners with no extra size, the panel starts out exactly as large as
  // the canvas.
  rt->m_anchorMin = {0, 0};
  rt->m_anchorMax = {1, 1};
  rt->m_pivot = {0.5f, 0.5f};
  rt->m_sizeDelta = {0, 0};
  // The top edge stays at 1280, so the height drops to 1180.
  rt->SetOffsetMin({0.0f, 100.0f});   // raise the bottom edge
  EXPECT_EQ(rt->ScreenRect(), (Rect{{0.0f, 100.0f}, {720.0f, 1180.0f}}));
  // The top moves to 1230 while the bottom stays at 100, leaving a height of 1130.
  rt->SetOffsetMax({0.0f, -50.0f});   // lower the top edge
  EXPECT_EQ(rt->ScreenRect(), (Rect{{0.0f, 100.0f}, {720.0f, 1130.0f}}));
  EXPECT_EQ(rt->OffsetMin(), glm::vec2(0.0f, 100.0f));
  EXPECT_EQ(rt->OffsetMax(), glm::vec2(0.0f, -50.0f));
}

TEST_F(UiTest, TransformScaleAndPositionApplyAboutThePivotToChildrenToo) {
  auto canvas = MakeCanvas();
  auto bar = MakeImage("Bar", canvas, {0.0f, 0.0f}, {200.0f, 20.0f});
  auto rt = bar->GetComponent<RectTransform>();
  rt->m_pivot = {0.0f, 0.5f};  // grows from its left edge, as a fill bar scaled on x
  // The pivot stays at pixel (360, 640). Halving the width about it gives x 360..460 rather than a
  // bar shrunk towards its middle.
  bar->GetTransform().SetLocalScale({0.5f, 1.0f, 1.0f});
  EXPECT_EQ(rt->ScreenRect(), (Rect{{360.0f, 630.0f}, {100.0f, 20.0f}}));

  auto child = MakeImage("Mark", bar, {0.0f, 0.0f}, {20.0f, 20.0f});
  // Both anchors go to the bar's right end, 200 units from its pivot. Scaled by 0.5 that is pixel
  // 460, and the child's 20 units become 10, so it spans x 455..465; its height is not scaled.
  child->GetComponent<RectTransform>()->m_anchorMin = child->GetComponent<RectTransform>()->m_anchorMax = {1.0f, 0.5f};
  EXPECT_EQ(child->GetComponent<RectTransform>()->ScreenRect(), (Rect{{455.0f, 630.0f}, {10.0f, 20.0f}}))
      << "the child sits at the scaled bar's right end and is scaled with it";
}

}  // namespace
}  // namespace Engine
