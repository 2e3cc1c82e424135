/*
 * Checks how a canvas scales with the screen and where its children end up in pixels. CanvasScaler
 * turns a screen size into a factor; the canvas rect is the screen divided by it, and ScreenRect
 * gives an element's pixel rect with y growing upwards. Tests change Screen or component fields
 * and read the results, with a Step in between where change notices or layout groups are involved.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/layout_group.h"
#include "ui_fixture.h"

namespace Engine {
namespace {

TEST(CanvasScalerTest, ScaleFactorFollowsTheScreenByTheMatchSetting) {
  // The reference is 720 x 1280. Match 0 takes the width ratio, 1 the height ratio, and 0.5 their
  // geometric mean: at 1440 x 1280 the ratios 2 and 1 give 1.414, not the average 1.5. EXPAND
  // takes the smaller ratio and SHRINK the larger, so 800 x 1280 gives 1 and 1.111.
  struct Case {
    glm::vec2 screen;
    CanvasScaler::MatchMode mode;
    float match;
    float expected;
  } cases[] = {
      {{720, 1280}, CanvasScaler::MatchMode::MATCH_WIDTH_OR_HEIGHT, 0.0f, 1.0f},
      {{1080, 1920}, CanvasScaler::MatchMode::MATCH_WIDTH_OR_HEIGHT, 0.0f, 1.5f},
      {{1080, 1920}, CanvasScaler::MatchMode::MATCH_WIDTH_OR_HEIGHT, 1.0f, 1.5f},
      {{800, 1280}, CanvasScaler::MatchMode::MATCH_WIDTH_OR_HEIGHT, 0.0f, 800.0f / 720.0f},
      {{800, 1280}, CanvasScaler::MatchMode::MATCH_WIDTH_OR_HEIGHT, 1.0f, 1.0f},
      {{800, 1280}, CanvasScaler::MatchMode::MATCH_WIDTH_OR_HEIGHT, 0.5f, std::sqrt(800.0f / 720.0f)},
      {{1440, 1280}, CanvasScaler::MatchMode::MATCH_WIDTH_OR_HEIGHT, 0.5f, std::sqrt(2.0f)},
      {{800, 1280}, CanvasScaler::MatchMode::EXPAND, 0.0f, 1.0f},
      {{800, 1280}, CanvasScaler::MatchMode::SHRINK, 0.0f, 800.0f / 720.0f},
  };
  CanvasScaler scaler;
  for (const Case& c : cases) {
    scaler.m_screenMatchMode = c.mode;
    scaler.m_matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode) << " match " << c.match;
  }
  scaler.m_uiScaleMode = CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE;
  scaler.m_scaleFactor = 2.0f;
  EXPECT_EQ(scaler.ScaleFactorFor({123, 456}), 2.0f);
  // Back to scaling by screen, since the constant mode ignores the reference that is zeroed next.
  scaler.m_uiScaleMode = CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE;
  scaler.m_referenceResolution = {0, 0};
  EXPECT_EQ(scaler.ScaleFactorFor({800, 1280}), 1.0f) << "a zero reference does not divide by zero";
}

TEST_F(UiTest, CanvasOnAScreenOtherThanTheReferenceKeepsLayoutProportional) {
  auto canvas = MakeCanvas();
  // A button anchored to the top-right corner, 100 x 50 units, 10 units in from both edges.
  auto corner = MakeImage("Corner", canvas, {-10.0f, -10.0f}, {100.0f, 50.0f});
  auto rt = corner->GetComponent<RectTransform>();
  rt->m_anchorMin = rt->m_anchorMax = rt->m_pivot = {1.0f, 1.0f};

  // 1080 / 720 gives a factor of 1.5, so the 10 unit margin becomes 15 pixels and the button 150 x
  // 75, with its lower left corner at (915, 1830).
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->GetRect().size, glm::vec2(720.0f, 1280.0f));
  Rect r = rt->ScreenRect();
  EXPECT_NEAR(r.position.x, 1080.0f - 15.0f - 150.0f, 1e-3f);
  EXPECT_NEAR(r.position.y, 1920.0f - 15.0f - 75.0f, 1e-3f);
  EXPECT_NEAR(r.size.x, 150.0f, 1e-3f);

  // 800 x 1280 following the height: scale 1, the canvas is wider than the reference.
  Screen::SetSize(800, 1280);
  canvas->GetComponent<CanvasScaler>()->m_matchWidthOrHeight = 1.0f;
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->GetRect().size, glm::vec2(800.0f, 1280.0f));
  EXPECT_EQ(rt->ScreenRect(), (Rect{{690.0f, 1220.0f}, {100.0f, 50.0f}}));
  // Following the width instead: the canvas is 720 wide and shorter than the reference.
  canvas->GetComponent<CanvasScaler>()->m_matchWidthOrHeight = 0.0f;
  // The factor is 800 / 720, so the height is 1280 / 1.111 = 1152 units.
  glm::vec2 size = canvas->GetComponent<RectTransform>()->GetRect().size;
  EXPECT_NEAR(size.x, 720.0f, 1e-3f);
  EXPECT_NEAR(size.y, 1152.0f, 1e-3f);
}

class SafeAreaWatcher : public Component, public ICanvasChangedHandler {
public:
  int calls = 0;
  void OnCanvasHierarchyChanged() override { ++calls; }
};

TEST_F(UiTest, ElementsHearWhenTheScreenTheyMeasureAgainstChanges) {
  auto canvas = MakeCanvas();
  auto watcher = GameObject::Create("Safe", &canvas->GetTransform())->AddComponent<SafeAreaWatcher>();
  world.Step(2);
  EXPECT_EQ(watcher->calls, 0);
  Screen::SetSafeArea(Rect{{0.0f, 40.0f}, {720.0f, 1200.0f}});
  // Two frames for one change: a notice repeated every frame would make the count 2.
  world.Step(2);
  EXPECT_EQ(watcher->calls, 1);
  Screen::SetSize(1080, 1920);
  world.Step();
  EXPECT_EQ(watcher->calls, 2);
}

TEST_F(UiTest, VerticalLayoutStacksActiveChildrenFromTheTop) {
  auto canvas = MakeCanvas();
  auto list = MakeImage("List", canvas, {0.0f, 0.0f}, {300.0f, 500.0f});
  auto group = list->AddComponent<VerticalLayoutGroup>();
  group->m_padding = {10.0f, 20.0f, 30.0f, 10.0f};
  group->m_spacing = 5.0f;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 4; ++i)
    rows.push_back(MakeImage("Row" + std::to_string(i), list, {0, 0}, {100.0f, 40.0f + 10.0f * i})
                       ->GetComponent<RectTransform>().Get());
  rows[2]->GetGameObject().SetActive(false);  // skipped, takes no room
  world.Step();
  // The list spans x 210..510, y 390..890 in pixels; content starts 30 below its top, 10 in.
  EXPECT_EQ(rows[0]->ScreenRect(), (Rect{{220.0f, 820.0f}, {270.0f, 40.0f}}));
  // Row 0 fills 820 to 860, so a gap of 5 puts the top of row 1 at 815. Row 3 then starts at 760,
  // as if row 2 were not there. The width is 300 less 10 on the left and 20 on the right.
  EXPECT_EQ(rows[1]->ScreenRect(), (Rect{{220.0f, 765.0f}, {270.0f, 50.0f}}));
  EXPECT_EQ(rows[3]->ScreenRect(), (Rect{{220.0f, 690.0f}, {270.0f, 70.0f}}));

  group->m_childControlWidth = false;
  group->m_childControlHeight = true;
  group->m_childAlignment = TextAnchor::UPPER_RIGHT;
  // The first pass stretched the rows to 270, so their widths are set back now that the group no
  // longer controls them.
  rows[0]->m_sizeDelta.x = 100.0f;
  rows[1]->m_sizeDelta.x = 100.0f;
  rows[3]->m_sizeDelta.x = 100.0f;
  world.Step();
  // Inner height 460 minus two gaps, shared by three rows: 150 each.
  EXPECT_EQ(rows[0]->ScreenRect(), (Rect{{390.0f, 710.0f}, {100.0f, 150.0f}}));
  // The right edge 510 - 20 = 490 gives x 390. Downwards from 860, the rows have their lower edges
  // at 710, 555 and 400.
  EXPECT_EQ(rows[3]->ScreenRect(), (Rect{{390.0f, 400.0f}, {100.0f, 150.0f}}));
}

}  // namespace
}  // namespace Engine
