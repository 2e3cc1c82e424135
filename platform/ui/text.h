#pragma once
/// A text label, rasterised with SDL2_ttf from the DejaVu fonts.
///
/// The string is rasterised in white at its size in pixels (font size times the canvas scale) and
/// tinted by the colour when drawn, so only a change of text, size, weight or wrapping width
/// rasterises again; colour and alpha changes do not. Rasterising happens when the user interface
/// is drawn, never in frames that are not rendered.

#include <memory>
#include <string>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"

namespace Engine {

class Text : public Graphic {
public:
  std::string m_text;
  int m_fontSize = 14;                              ///< Canvas units (pixels at scale 1).
  bool m_bold = false;                              ///< DejaVuSans-Bold instead of DejaVuSans.
  TextAnchor m_alignment = TextAnchor::UPPER_LEFT;  ///< Where the block of lines sits in the rectangle.
  bool m_wrap = true;                               ///< Break lines at the rectangle's width.

  Text() { m_raycastTarget = false; }
  static void DescribeFields(FieldList<Text>& f);

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

  /// The rasterised pixels of the last draw (null before, or for an empty string).
  std::shared_ptr<const Texture> RasterTexture() const { return m_texture; }
  /// Number of rasterisations since start (process-wide; reset with the reset list).
  static int RasterCount();
  /// Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  static void SetFontFolder(const std::string& folder);

  void BuildGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit) override;

private:
  void Rasterise(int pixelSize, int wrapPixels);
  std::shared_ptr<Texture> m_texture;
  std::string m_rasterText;
  int m_rasterSize = -1;
  int m_rasterWrap = -1;
  bool m_rasterBold = false;
  int m_rasterAlignment = -1;
};

}  // namespace Engine
