/*
 * Checks the geometry of images by building the draw list and reading its vertices and commands,
 * with no renderer involved. The fill tests change the fields of one image and rebuild the list to
 * see how much of the rectangle is covered and on which side. The last test covers drawing order,
 * colour, group alpha and the merging of commands.
 */
#include "platform/ui/graphic.h"

#include <gtest/gtest.h>

#include "platform/ui/draw_list.h"
#include "ui_fixture.h"

namespace Engine {
namespace {

// The fill shapes of an image measured through the draw list: area and which side they cover.
class FillTest : public UiTest {
protected:
  FillTest() {
    canvas = MakeCanvas();
    image = MakeImage("Fill", canvas, {0.0f, 0.0f}, {200.0f, 100.0f})->GetComponent<Image>();
    // The fill method, origin and amount are set by the tests; the type is what makes them count.
    image->m_type = Image::Type::FILLED;
  }
  // Starts from a new list, so the result reflects the image's fields at the moment of the call.
  UiDrawList Draw() {
    UiDrawList list;
    BuildUiDrawList(list);
    return list;
  }
  Ref<GameObject> canvas;
  Engine::Ref<Image> image;
};

TEST_F(FillTest, HorizontalAndRadialFillsCoverTheirShareOfTheRectangle) {
  const float FULL = 200.0f * 100.0f;
  // The share is the covered part expected for the amount. They differ where the amount leaves
  // 0..1: 1.7 covers all and -0.3 nothing.
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    double share;
  } cases[] = {
      {Image::FillMethod::HORIZONTAL, 0, 0.0f, 0.0},   {Image::FillMethod::HORIZONTAL, 0, 0.25f, 0.25},
      {Image::FillMethod::HORIZONTAL, 0, 0.5f, 0.5},   {Image::FillMethod::HORIZONTAL, 1, 0.5f, 0.5},
      {Image::FillMethod::HORIZONTAL, 0, 1.0f, 1.0},   {Image::FillMethod::RADIAL_360, 0, 0.0f, 0.0},
      {Image::FillMethod::RADIAL_360, 0, 0.25f, 0.25}, {Image::FillMethod::RADIAL_360, 0, 0.5f, 0.5},
      {Image::FillMethod::RADIAL_360, 2, 0.75f, 0.75}, {Image::FillMethod::RADIAL_360, 0, 1.0f, 1.0},
      {Image::FillMethod::HORIZONTAL, 0, 1.7f, 1.0},   {Image::FillMethod::RADIAL_360, 0, -0.3f, 0.0},
  };
  for (const Case& c : cases) {
    // Method, origin and amount are set for each case, so nothing carries over from the one
    // before.
    image->m_fillMethod = c.method;
    image->m_fillOrigin = c.origin;
    image->m_fillAmount = c.amount;
    // A quarter of 200 x 100 is 5000 square pixels, whatever shape the fill method gives it.
    EXPECT_NEAR(Draw().Area(), FULL * c.share, 0.5)
        << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
  }
}

TEST_F(FillTest, FillsGrowFromTheirOriginInTheirDirection) {
  // The image spans x 260..460, y 590..690 in pixels.
  auto bounds = [](const UiDrawList& list) {
    // Starts inside out so that the first vertex replaces both corners.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const UiVertex& v : list.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return Rect{lo, hi - lo};
  };
  image->m_fillMethod = Image::FillMethod::HORIZONTAL;
  image->m_fillOrigin = 1;  // from the right
  // A quarter of the 200 pixel width is 50, measured back from the right edge at 460, so the fill
  // starts at x 410.
  image->m_fillAmount = 0.25f;
  EXPECT_EQ(bounds(Draw()), (Rect{{410.0f, 590.0f}, {50.0f, 100.0f}}));

  image->m_fillMethod = Image::FillMethod::RADIAL_360;
  image->m_fillOrigin = 0;  // from the bottom, clockwise: the left half first
  image->m_fillAmount = 0.5f;
  EXPECT_EQ(bounds(Draw()), (Rect{{260.0f, 590.0f}, {100.0f, 100.0f}}));
  image->m_fillClockwise = false;
  // Half of this sweep would be the right half, x 360..460. The quarter stops at mid-height, y
  // 640, and as y grows upwards the lower part is 590..640.
  image->m_fillAmount = 0.25f;  // counter-clockwise: the lower right quarter
  EXPECT_EQ(bounds(Draw()), (Rect{{360.0f, 590.0f}, {100.0f, 50.0f}}));
}

TEST_F(UiTest, DrawListKeepsSiblingOrderColourAndGroupAlpha) {
  auto canvas = MakeCanvas();
  auto back = MakeImage("Back", canvas, {0, 0}, {100, 100});
  auto front = MakeImage("Front", canvas, {0, 0}, {50, 50});
  front->GetComponent<Image>()->m_color = Color{1.0f, 0.0f, 0.0f, 1.0f};
  auto group = back->AddComponent<CanvasGroup>();
  group->m_alpha = 0.5f;
  UiDrawList list;
  BuildUiDrawList(list);
  // Two quads of four vertices: 0..3 belong to the first image drawn, 4..7 to the second.
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f)) << "back first, faded by its group";
  // The group sits on the sibling, not on a parent, so this image keeps its full alpha.
  EXPECT_EQ(list.vertices[4].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  ASSERT_EQ(list.commands.size(), 1u) << "untextured neighbours share one command";
  // Six indices for each of the two quads.
  EXPECT_EQ(list.commands[0].indexCount, 12u);

  front->GetTransform().SetAsFirstSibling();
  // Building into the same list replaces its contents, so vertex 0 is now the front image's.
  BuildUiDrawList(list);
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "sibling order is drawing order";
}

}  // namespace
}  // namespace Engine
