#pragma once
/// A text label, rasterised with SDL2_ttf from the DejaVu fonts, with fallback fonts for the
/// letters DejaVu lacks (Han characters, kana, Hangul).
///
/// Rich text (m_richText, on by default) reads <b>..</b>, <i>..</i>, <color=#RRGGBB[AA]>..</color>
/// (or a colour name: red, green, blue, white, black, yellow, cyan, magenta, grey, orange) and
/// <size=N>..</size> (N in canvas units); tags nest, and anything else in angle brackets is text.
/// A tag's colour is multiplied by the label's colour like the rest of the text, so coloured
/// words show their own colour on a white label.
///
/// The string is rasterised in white at its size in pixels (font size times the canvas scale) and
/// tinted by the colour when drawn, so only a change of text, size, weight or wrapping width
/// rasterises again; colour and alpha changes do not. Rasterising happens when the user interface
/// is drawn, never in frames that are not rendered.

#include <memory>
#include <string>
#include <vector>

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
  bool m_richText = true;                           ///< Read <b>, <i>, <color=...> and <size=...> tags.

  Text() { m_raycastTarget = false; }
  static void DescribeFields(FieldList<Text>& f);

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }

  /// The rasterised pixels of the last draw (null before, or for an empty string).
  std::shared_ptr<const Texture> RasterTexture() const { return m_texture; }
  /// Number of rasterisations since start (process-wide; reset with the reset list).
  static int RasterCount();
  /// Folder holding DejaVuSans.ttf, DejaVuSans-Bold.ttf and the two oblique faces.
  static void SetFontFolder(const std::string& folder);
  /// Font files tried in order for a letter the DejaVu face lacks (by default the Nanum Gothic
  /// and WenQuanYi Zen Hei fonts of Debian's fonts-nanum and fonts-wqy-zenhei); a missing file
  /// is skipped with one warning. A letter no font has shows as DejaVu's missing-glyph box.
  static void SetFallbackFonts(std::vector<std::string> files);
  /// The text without its rich-text tags (the text itself when m_richText is off).
  std::string PlainText() const;

  void BuildGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit) override;

private:
  void Rasterise(int pixelSize, int wrapPixels);
  bool RasteriseRich(int pixelSize, int wrapPixels, std::vector<uint8_t>& pixels, int& width, int& height);
  std::shared_ptr<Texture> m_texture;
  std::string m_rasterText;
  int m_rasterSize = -1;
  int m_rasterWrap = -1;
  bool m_rasterBold = false;
  bool m_rasterRich = true;
  int m_rasterAlignment = -1;
};

}  // namespace Engine
