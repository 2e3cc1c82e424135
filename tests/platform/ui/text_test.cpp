/*
 * Checks how labels turn into pixels by both routes: a picture rasterised for the whole label, and
 * quads that draw glyphs from a shared atlas. A static switch on Text picks the route, so tests
 * that read a label's own texture turn the atlas off first. Building the draw list is what
 * triggers fitting, rasterising and atlas growth; a test therefore changes a label, builds the
 * list and then reads the label, the list or the running counters. The rest covers shrinking and
 * overflow, style tags and fallback fonts.
 */
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include "platform/scene/counters.h"
#include "platform/scene/log.h"
#include "platform/ui/glyph_atlas.h"
#include "ui_fixture.h"

namespace Engine {
namespace {

TEST_F(UiTest, TextRasterisesOnlyWhenWhatItLooksLikeChanges) {
  Text::SetGlyphAtlas(false);  // the whole-label rasteriser
  auto canvas = MakeCanvas();
  auto go = GameObject::Create("Label", &canvas->GetTransform());
  go->AddComponent<RectTransform>()->m_sizeDelta = {400.0f, 60.0f};
  auto text = go->AddComponent<Text>();
  text->m_text = "$150";
  text->m_fontSize = 32;
  text->m_alignment = TextAnchor::MIDDLE_CENTER;
  UiDrawList list;
  // The counter is shared by all labels, so the test compares against its value before the first
  // build.
  const int before = Text::RasterCount();
  BuildUiDrawList(list);
  ASSERT_EQ(Text::RasterCount(), before + 1);
  ASSERT_TRUE(text->RasterTexture());
  const auto* texture = text->RasterTexture().get();
  EXPECT_GT(texture->Width(), 20);
  EXPECT_GT(texture->Height(), 20);
  // Four bytes for each pixel, with no padding between rows.
  EXPECT_EQ(texture->Pixels().size(), static_cast<size_t>(texture->Width()) * texture->Height() * 4);
  bool inked = false;
  // Byte 3 is the first pixel's alpha, and a step of 4 stays on that channel.
  for (size_t i = 3; i < texture->Pixels().size(); i += 4) inked = inked || texture->Pixels()[i] > 128;
  EXPECT_TRUE(inked) << "glyph coverage in the alpha channel";
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture.get(), texture);
  // Centred in the 400 x 60 rectangle around the screen's centre.
  glm::vec2 lo = list.vertices[0].position;
  EXPECT_NEAR(lo.x, 360.0f - texture->Width() / 2.0f, 1.0f);

  BuildUiDrawList(list);
  // The colour travels in the vertices and the position in the quad's corners, so neither touches
  // the rasterised pixels.
  text->m_color = Color{1.0f, 0.0f, 0.0f, 1.0f};
  go->GetTransform().SetLocalPosition({30.0f, 0.0f, 0.0f});
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 1) << "redraws, colour and moves reuse the pixels";
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

  // From here one property changes before each build, so every rise of the count by one can be
  // traced to its cause.
  text->SetText("$151");
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 2);
  text->m_fontSize = 40;
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 3);
  // 1080 x 1920 is 1.5 times the reference size, so the old picture would be stretched.
  Screen::SetSize(1080, 1920);  // a larger canvas scale needs sharper pixels
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 4);

  // An empty label drops its texture and adds no command, rather than drawing an empty quad.
  text->SetText("");
  BuildUiDrawList(list);
  EXPECT_FALSE(text->RasterTexture());
  EXPECT_TRUE(list.commands.empty());
}

// The glyph quads of the list's commands that draw `texture`: their bounding box in pixels.
Rect QuadBounds(const UiDrawList& list, const Texture* texture) {
  // Starts inside out so that the first matching vertex sets both corners. If no command uses the
  // texture, the size comes out negative.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const UiDrawCommand& c : list.commands)
    if (c.texture.get() == texture)
      for (uint32_t i = 0; i < c.vertexCount; ++i) {
        // The counter runs within one command; the first vertex of that command turns it into an
        // index into the whole list.
        lo = glm::min(lo, list.vertices[c.firstVertex + i].position);
        hi = glm::max(hi, list.vertices[c.firstVertex + i].position);
      }
  return Rect{lo, hi - lo};
}

class TextFitTest : public UiTest {
protected:
  // Returns a reference to a component that lives on its game object, so it must not be used after
  // that object is destroyed.
  Text& Label(glm::vec2 size, int fontSize, bool wrap = true) {
    // Created on first use and then shared, so several labels of one test end up in the same draw
    // list.
    if (!m_canvas) m_canvas = MakeCanvas();
    auto go = GameObject::Create("Label", &m_canvas->GetTransform());
    go->AddComponent<RectTransform>()->m_sizeDelta = size;
    auto text = go->AddComponent<Text>();
    text->m_fontSize = fontSize;
    text->m_wrap = wrap;
    text->m_alignment = TextAnchor::MIDDLE_CENTER;
    return *text;
  }
  Ref<GameObject> m_canvas;
};

TEST_F(TextFitTest, ACountingLabelDrawsFromOneSharedAtlasWithoutRasterising) {
  Text& balance = Label({380.0f, 96.0f}, 60);
  Text& other = Label({380.0f, 96.0f}, 60);
  // Moved 200 units up, clear of the first label's box, which is 96 high.
  other.GetGameObject().GetTransform().SetLocalPosition({0.0f, 200.0f, 0.0f});
  balance.SetText("$1,234,567,890");
  other.SetText("$0");
  UiDrawList list;
  BuildUiDrawList(list);
  // Baselines are taken after the first build, which has already put the dollar sign, the comma
  // and all ten digits into the atlas.
  const int rasters = Text::RasterCount();
  const int glyphs = GlyphAtlas::GlyphsRendered();
  EXPECT_GE(glyphs, 11) << "$ , 0-9 once each";
  ASSERT_FALSE(list.commands.empty());
  const Texture* atlas = list.commands[0].texture.get();
  EXPECT_EQ(list.commands.size(), 1u) << "both labels in one draw from the same atlas";
  const uint64_t version = atlas->Version();
  // The values stay within an int and need just the dollar sign and digits, so 29 different texts
  // must be drawn without a new glyph.
  for (int money = 1234567891; money < 1234567891 + 200; money += 7) {
    balance.SetText("$" + std::to_string(money));
    BuildUiDrawList(list);
  }
  EXPECT_EQ(Text::RasterCount(), rasters) << "no label was rasterised";
  EXPECT_EQ(GlyphAtlas::GlyphsRendered(), glyphs) << "the digits were already in the atlas";
  EXPECT_EQ(atlas->Version(), version) << "the texture was not uploaded again";
  // The dollar sign is already there; the two letters are new.
  balance.SetText("$ok");
  BuildUiDrawList(list);
  EXPECT_EQ(GlyphAtlas::GlyphsRendered(), glyphs + 2) << "new letters are added once";
}

TEST_F(TextFitTest, TheAtlasPlacesTheLettersWhereTheRasteriserDoes) {
  for (const char* sample : {"$1,310,455", "Level: 12", "jump Wavy"}) {
    Text& label = Label({600.0f, 80.0f}, 40, false);  // unwrapped: the picture is as wide as the line
    label.SetText(sample);
    UiDrawList list;
    // The same label is drawn by both routes, first as one picture and then as glyph quads, so
    // that any difference comes from the route.
    Text::SetGlyphAtlas(false);
    BuildUiDrawList(list);
    ASSERT_TRUE(label.RasterTexture());
    // Measured before the next build, which overwrites the list.
    const Rect raster = QuadBounds(list, label.RasterTexture().get());
    Text::SetGlyphAtlas(true);
    BuildUiDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    const Rect atlas = QuadBounds(list, list.commands[0].texture.get());
    // The rasterised picture includes the line's empty margins; the glyph quads only the ink.
    EXPECT_GE(atlas.position.x, raster.position.x - 1.0f) << sample;
    EXPECT_LE(atlas.position.x + atlas.size.x, raster.position.x + raster.size.x + 1.0f) << sample;
    EXPECT_GE(atlas.position.y, raster.position.y - 1.0f) << sample;
    EXPECT_LE(atlas.position.y + atlas.size.y, raster.position.y + raster.size.y + 1.0f) << sample;
    // The checks above would also pass for letters crowded together; this one allows at most 8
    // pixels of margin in total.
    EXPECT_GT(atlas.size.x, raster.size.x - 8.0f) << sample << ": the ink spans the line";
    // Removes the label so the next sample's list holds one label and one command.
    DestroyImmediate(&label.GetGameObject());
  }
}

TEST_F(TextFitTest, TooLongTextShrinksThenTakesAShorterFormThenOverflowsOnce) {
  // Must exist before the first overflow, or the message checked at the end would not be captured.
  LogCapture log;
  Text& label = Label({380.0f, 96.0f}, 96);
  label.m_bestFit = true;
  // Best fit may go down from the designed 96 to this size. Below it the label tries the shorter
  // forms instead.
  label.m_minFontSize = 48;
  // The cases form a sequence on one label. Overflow starts at the fourth, goes on through the
  // fifth, ends with "$1" and starts again at the last, which makes two starts. In the fourth the
  // shorter form does not fit either, so it is shown at the smallest size and still counts as
  // overflowing.
  const struct {
    std::string text;
    std::vector<std::string> shorter;
    std::string shown;
    int smallest, largest;  // the size it is shown at lies in this range
    bool overflows;
  } cases[] = {
      {"$150", {}, "$150", 96, 96, false},                                  // fits as designed
      {"$1,310,455", {"$1.31M"}, "$1,310,455", 48, 95, false},              // shrinks
      {"$9,223,372,036,854,775,807", {"$9.22Qi", "$9.2Qi"}, "$9.22Qi", 48, 96, false},  // abbreviates
      {"$9,223,372,036,854,775,807", {"$9,223,372,036,854,775"}, "$9,223,372,036,854,775", 48, 48, true},
      {"$9,223,372,036,854,775,806", {}, "$9,223,372,036,854,775,806", 48, 48, true},  // still overflowing
      {"$1", {}, "$1", 96, 96, false},
      {"$9,223,372,036,854,775,805", {}, "$9,223,372,036,854,775,805", 48, 48, true},  // overflows again
  };
  UiDrawList list;
  for (const auto& c : cases) {
    // The shorter forms are handed over with the text, in order of preference: "$9.22Qi" fits and
    // is taken before "$9.2Qi".
    label.SetText(c.text, c.shorter);
    BuildUiDrawList(list);
    EXPECT_EQ(label.GetText(), c.text) << "the text itself stays";
    EXPECT_EQ(label.ShownText(), c.shown) << c.text;
    EXPECT_GE(label.ShownFontSize(), c.smallest) << c.text;
    EXPECT_LE(label.ShownFontSize(), c.largest) << c.text;
    EXPECT_EQ(label.Overflows(), c.overflows) << c.text;
  }
  EXPECT_EQ(Counters::Get("ui_text_overflows"), 2) << "each start of an overflow counts once";
  EXPECT_TRUE(log.Contains("does not fit its 380 x 96 box"));

  // Words wrap onto the lines a box holds; a box too short for them overflows.
  Text& note = Label({200.0f, 120.0f}, 24);
  note.SetText("Hold the screen to fire at the marker");
  BuildUiDrawList(list);
  EXPECT_FALSE(note.Overflows());
  // The text is unchanged; shrinking the box alone from 120 to 40 high must make the label fit
  // again and find the overflow.
  note.GetGameObject().GetComponent<RectTransform>()->m_sizeDelta = {200.0f, 40.0f};
  BuildUiDrawList(list);
  EXPECT_TRUE(note.Overflows());
  // The first label is still overflowing in this build and adds nothing, so the rise from 2 to 3
  // is the note's.
  EXPECT_EQ(Counters::Get("ui_text_overflows"), 3);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Draws one label at a time and hands back its picture, so that tests can compare sizes and pixels
// of differently tagged texts.
class RichTextTest : public UiTest {
protected:
  // These read the whole-label picture, which plain text has only without the atlas.
  RichTextTest() { Text::SetGlyphAtlas(false); }
  // Rasterises `text` at size 28 and returns the texture.
  std::shared_ptr<const Texture> Draw(const std::string& text, bool rich = true) {
    if (m_canvas == nullptr) m_canvas = MakeCanvas();
    auto go = GameObject::Create("Label", &m_canvas->GetTransform());
    go->AddComponent<RectTransform>()->m_sizeDelta = {600.0f, 200.0f};
    auto label = go->AddComponent<Text>();
    label->m_text = text;
    label->m_fontSize = 28;
    label->m_richText = rich;
    UiDrawList list;
    BuildUiDrawList(list);
    // Holds a share of the texture, which keeps it valid after the label is destroyed on the next
    // line.
    auto texture = label->RasterTexture();
    // Without this, labels from earlier calls would be built again with each new one.
    DestroyImmediate(go);
    return texture;
  }
  Ref<GameObject> m_canvas;
};

TEST_F(RichTextTest, TagsChangeStyleAndAreNotDrawn) {
  auto plain = Draw("Wow");
  auto bold = Draw("<b>Wow</b>");
  auto big = Draw("<size=56>Wow</size>");
  auto literal = Draw("<b>Wow</b>", false);
  // Guards the dereferences below, since a label that drew nothing has no texture.
  ASSERT_TRUE(plain && bold && big && literal);
  EXPECT_GT(bold->Width(), plain->Width());
  EXPECT_LT(bold->Width(), plain->Width() * 3 / 2) << "the tags themselves take no room";
  // The tag asks for twice the default 28, so a height above one and a half times the plain one
  // shows it took effect.
  EXPECT_GT(big->Height(), plain->Height() * 3 / 2);
  EXPECT_GT(literal->Width(), bold->Width() * 2) << "without rich text the tags are text";
  auto italic = Draw("<i>Wow</i>");
  // Slanting need not change the picture's size, so the pixels are compared instead.
  EXPECT_NE(italic->Pixels(), plain->Pixels());
  auto unknown = Draw("<q>Wow</q>");
  EXPECT_GT(unknown->Width(), plain->Width() * 2) << "unknown tags stay as text";
}

TEST_F(RichTextTest, ColourTagsTintTheirLetters) {
  // The same two letters on both sides, so the middle of the picture separates the tinted pair
  // from the plain one.
  auto texture = Draw("<color=#FF0000>MM</color>MM");
  ASSERT_TRUE(texture);
  int redLeft = 0, whiteRight = 0, inkLeft = 0, inkRight = 0;
  const auto& p = texture->Pixels();
  for (int y = 0; y < texture->Height(); ++y)
    for (int x = 0; x < texture->Width(); ++x) {
      // Rows follow one another, four bytes a pixel. The cast widens the product before it is
      // multiplied further.
      const uint8_t* px = &p[(static_cast<size_t>(y) * texture->Width() + x) * 4];
      // Skips the background and the soft edges of the letters, leaving pixels that are nearly
      // solid.
      if (px[3] < 200) continue;
      bool left = x < texture->Width() / 2;
      (left ? inkLeft : inkRight)++;
      if (left && px[0] > 200 && px[1] < 60 && px[2] < 60) ++redLeft;
      if (!left && px[0] > 200 && px[1] > 200 && px[2] > 200) ++whiteRight;
    }
  // Makes sure there was ink to judge; otherwise the comparison of red pixels with ink would pass
  // as 0 == 0.
  EXPECT_GT(inkLeft, 20);
  EXPECT_EQ(redLeft, inkLeft);
  EXPECT_EQ(whiteRight, inkRight);
}

TEST_F(RichTextTest, HanKanaAndHangulComeFromTheFallbackFonts) {
  // Distinct letters draw distinct pixels; the missing-glyph box would draw the same for all.
  auto han1 = Draw("王伟"), han2 = Draw("李强"), kana = Draw("はると"), hangul1 = Draw("민준"), hangul2 = Draw("서연");
  ASSERT_TRUE(han1 && han2 && kana && hangul1 && hangul2);
  // Both texts have two letters, so missing-glyph boxes would have given equal pictures.
  EXPECT_NE(han1->Pixels(), han2->Pixels());
  EXPECT_NE(hangul1->Pixels(), hangul2->Pixels());
  Text::SetFallbackFonts({});
  auto boxes1 = Draw("王伟"), boxes2 = Draw("李强");
  EXPECT_EQ(boxes1->Pixels(), boxes2->Pixels()) << "without fallbacks: the same boxes";
  // The font list is static, so it is filled again for the mixed label below, which needs both
  // scripts.
  Text::SetFallbackFonts({"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"});
  auto mixed = Draw("Zoe 王伟 <b>민준</b>");
  // Wider than the two scripts alone, so neither was dropped next to the Latin letters and the
  // bold tag.
  EXPECT_GT(mixed->Width(), han1->Width() + hangul1->Width());
}

TEST_F(RichTextTest, PlainTextDropsTheTags) {
  // Needs no canvas: the plain text is worked out from the string and the rich-text flag, with
  // nothing drawn.
  auto go = GameObject::Create("Label");
  auto label = go->AddComponent<Text>();
  label->m_text = "a <b>b</b> <color=red>c</color> <x>";
  // The bold and colour tags go, but the unknown one stays, just as it does when drawn.
  EXPECT_EQ(label->PlainText(), "a b c <x>");
  // With rich text off the tags are ordinary characters, so the string comes back whole.
  label->m_richText = false;
  EXPECT_EQ(label->PlainText(), label->m_text);
}

}  // namespace
}  // namespace Engine
