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
