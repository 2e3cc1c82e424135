#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace Engine {
namespace {

TEST_F(UiTest, TextRasterisesOnlyWhenWhatItLooksLikeChanges) {
  auto canvas = MakeCanvas();
  auto go = GameObject::Create("Label", &canvas->GetTransform());
  go->AddComponent<RectTransform>()->m_sizeDelta = {400.0f, 60.0f};
  auto* text = go->AddComponent<Text>();
  text->m_text = "$150";
  text->m_fontSize = 32;
  text->m_alignment = TextAnchor::MIDDLE_CENTER;
  UiDrawList list;
  const int before = Text::RasterCount();
  BuildUiDrawList(list);
  ASSERT_EQ(Text::RasterCount(), before + 1);
  ASSERT_TRUE(text->RasterTexture());
  const auto* texture = text->RasterTexture().get();
  EXPECT_GT(texture->Width(), 20);
  EXPECT_GT(texture->Height(), 20);
  EXPECT_EQ(texture->Pixels().size(), static_cast<size_t>(texture->Width()) * texture->Height() * 4);
  bool inked = false;
  for (size_t i = 3; i < texture->Pixels().size(); i += 4) inked = inked || texture->Pixels()[i] > 128;
  EXPECT_TRUE(inked) << "glyph coverage in the alpha channel";
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture.get(), texture);
  // Centred in the 400 x 60 rectangle around the screen's centre.
  glm::vec2 lo = list.vertices[0].position;
  EXPECT_NEAR(lo.x, 360.0f - texture->Width() / 2.0f, 1.0f);

  BuildUiDrawList(list);
  text->m_color = Color{1.0f, 0.0f, 0.0f, 1.0f};
  go->GetTransform().SetLocalPosition({30.0f, 0.0f, 0.0f});
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 1) << "redraws, colour and moves reuse the pixels";
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

  text->SetText("$151");
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 2);
  text->m_fontSize = 40;
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 3);
  Screen::SetSize(1080, 1920);  // a larger canvas scale needs sharper pixels
  BuildUiDrawList(list);
  EXPECT_EQ(Text::RasterCount(), before + 4);

  text->SetText("");
  BuildUiDrawList(list);
  EXPECT_FALSE(text->RasterTexture());
  EXPECT_TRUE(list.commands.empty());
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

class RichTextTest : public UiTest {
protected:
  // Rasterises `text` at size 28 and returns the texture.
  std::shared_ptr<const Texture> Draw(const std::string& text, bool rich = true) {
    if (m_canvas == nullptr) m_canvas = MakeCanvas();
    auto go = GameObject::Create("Label", &m_canvas->GetTransform());
    go->AddComponent<RectTransform>()->m_sizeDelta = {600.0f, 200.0f};
    auto* label = go->AddComponent<Text>();
    label->m_text = text;
    label->m_fontSize = 28;
    label->m_richText = rich;
    UiDrawList list;
    BuildUiDrawList(list);
    auto texture = label->RasterTexture();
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
  ASSERT_TRUE(plain && bold && big && literal);
  EXPECT_GT(bold->Width(), plain->Width());
  EXPECT_LT(bold->Width(), plain->Width() * 3 / 2) << "the tags themselves take no room";
  EXPECT_GT(big->Height(), plain->Height() * 3 / 2);
  EXPECT_GT(literal->Width(), bold->Width() * 2) << "without rich text the tags are text";
  auto italic = Draw("<i>Wow</i>");
  EXPECT_NE(italic->Pixels(), plain->Pixels());
  auto unknown = Draw("<q>Wow</q>");
  EXPECT_GT(unknown->Width(), plain->Width() * 2) << "unknown tags stay as text";
}

TEST_F(RichTextTest, ColourTagsTintTheirLetters) {
  auto texture = Draw("<color=#FF0000>MM</color>MM");
  ASSERT_TRUE(texture);
  int redLeft = 0, whiteRight = 0, inkLeft = 0, inkRight = 0;
  const auto& p = texture->Pixels();
  for (int y = 0; y < texture->Height(); ++y)
    for (int x = 0; x < texture->Width(); ++x) {
      const uint8_t* px = &p[(static_cast<size_t>(y) * texture->Width() + x) * 4];
      if (px[3] < 200) continue;
      bool left = x < texture->Width() / 2;
      (left ? inkLeft : inkRight)++;
      if (left && px[0] > 200 && px[1] < 60 && px[2] < 60) ++redLeft;
      if (!left && px[0] > 200 && px[1] > 200 && px[2] > 200) ++whiteRight;
    }
  EXPECT_GT(inkLeft, 20);
  EXPECT_EQ(redLeft, inkLeft);
  EXPECT_EQ(whiteRight, inkRight);
}

TEST_F(RichTextTest, HanKanaAndHangulComeFromTheFallbackFonts) {
  // Distinct letters draw distinct pixels; the missing-glyph box would draw the same for all.
  auto han1 = Draw("王伟"), han2 = Draw("李强"), kana = Draw("はると"), hangul1 = Draw("민준"), hangul2 = Draw("서연");
  ASSERT_TRUE(han1 && han2 && kana && hangul1 && hangul2);
  EXPECT_NE(han1->Pixels(), han2->Pixels());
  EXPECT_NE(hangul1->Pixels(), hangul2->Pixels());
  Text::SetFallbackFonts({});
  auto boxes1 = Draw("王伟"), boxes2 = Draw("李强");
  EXPECT_EQ(boxes1->Pixels(), boxes2->Pixels()) << "without fallbacks: the same boxes";
  Text::SetFallbackFonts({"/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"});
  auto mixed = Draw("Zoe 王伟 <b>민준</b>");
  EXPECT_GT(mixed->Width(), han1->Width() + hangul1->Width());
}

TEST_F(RichTextTest, PlainTextDropsTheTags) {
  auto go = GameObject::Create("Label");
  auto* label = go->AddComponent<Text>();
  label->m_text = "a <b>b</b> <color=red>c</color> <x>";
  EXPECT_EQ(label->PlainText(), "a b c <x>");
  label->m_richText = false;
  EXPECT_EQ(label->PlainText(), label->m_text);
}

}  // namespace
}  // namespace Engine
