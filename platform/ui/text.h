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
/// Plain text that the DejaVu faces cover is drawn letter by letter from a glyph atlas shared by
/// every label of the same face and pixel size (font size times the canvas scale): a change of
/// text only builds new quads. Rich text, letters of the fallback fonts, and every label while
/// the atlas is switched off (SetGlyphAtlas(false), the reference for benchmarks) are rasterised
/// whole in white and tinted when drawn, so only a change of text, size, weight or wrapping width
/// rasterises again; colour and alpha changes do not. Drawing happens when the user interface is
/// drawn, never in frames that are not rendered.
///
/// Fitting: every layout pass checks that the text fits its rectangle (no word split by the
/// wrapping, the lines within the height). With m_bestFit the letters shrink, down to
/// m_minFontSize, until it does; a caller may also give shorter forms of the text
/// (SetText(text, shorter)), tried in order when the text does not fit at the smallest size. A
/// label that still does not fit logs one warning each time it starts to overflow and counts it
/// under "ui_text_overflows".

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"

namespace Engine {

class GlyphAtlas;
struct TextBlock;

class Text : public Graphic {
public:
  std::string m_text;
  int m_fontSize = 14;                              ///< Canvas units (pixels at scale 1).
  bool m_bold = false;                              ///< DejaVuSans-Bold instead of DejaVuSans.
  TextAnchor m_alignment = TextAnchor::UPPER_LEFT;  ///< Where the block of lines sits in the rectangle.
  bool m_wrap = true;                               ///< Break lines at the rectangle's width.
  bool m_richText = true;                           ///< Read <b>, <i>, <color=...> and <size=...> tags.
  bool m_bestFit = false;                           ///< Shrink the letters until the text fits.
  int m_minFontSize = 12;                           ///< The smallest size m_bestFit shrinks to.

  Text() { m_raycastTarget = false; }
  static void DescribeFields(FieldList<Text>& f);

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text) {
    m_text = std::move(text);
    m_shorterTexts.clear();
  }
  /// Sets the text and shorter forms of it, shown in order when the text does not fit its
  /// rectangle even at the smallest size (GetText() stays the full text).
  void SetText(std::string text, std::vector<std::string> shorter) {
    m_text = std::move(text);
    m_shorterTexts = std::move(shorter);
  }
  /// The text the last layout shows: the text, or the first shorter form that fits.
  const std::string& ShownText() const { return m_fitted ? m_shownText : m_text; }
  /// The font size (canvas units) the last layout shows it at.
  int ShownFontSize() const { return m_fitted ? m_shownSize : m_fontSize; }
  /// True when the last layout found that even the shortest form does not fit.
  bool Overflows() const { return m_overflow; }
  /// Chooses the shown text and size for a rectangle of `size` canvas units; the layout pass calls
  /// it every frame and it works only when something it depends on changed.
  void Fit(glm::vec2 size, float pixelsPerUnit);

  /// Draws plain text from the glyph atlas (on, the default) or rasterises every label whole
  /// (off: each change of text makes and uploads a new picture). Process-wide; the reset list
  /// turns it back on.
  static void SetGlyphAtlas(bool on);
  static bool UsesGlyphAtlas();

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
  void OnLaidOut(const UiPlacement& placement, float pixelsPerUnit) override { Fit(placement.rect.size, pixelsPerUnit); }

private:
  struct Extent {
    int width = 0, height = 0;
    bool brokeWord = false;
  };
  // Whether `text` needs the whole-label rasteriser (tags, fallback letters, the atlas off).
  bool NeedsRaster(const std::string& text, int pixelSize);
  Extent Measure(const std::string& text, int pixelSize, int wrapPixels);
  void Rasterise(const std::string& text, int pixelSize, int wrapPixels);
  bool RasteriseRich(const std::string& text, int pixelSize, int wrapPixels, std::vector<uint8_t>* pixels, int& width,
                     int& height, bool* brokeWord);
  void BuildAtlasGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit,
                          int pixelSize, int wrap);

  std::vector<std::string> m_shorterTexts;
  // What the last fit depended on, and what it chose.
  struct FitKey {
    std::string text;
    std::vector<std::string> shorter;
    glm::vec2 size{-1.0f};
    float pixelsPerUnit = -1.0f;
    int fontSize = -1, minFontSize = -1;
    bool bestFit = false, wrap = false, bold = false, rich = false;
    bool operator==(const FitKey&) const = default;
  };
  FitKey m_fitKey;
  bool m_fitted = false;
  std::string m_shownText;
  int m_shownSize = 0;
  bool m_overflow = false;
  // The glyph layout of the shown text for the atlas.
  std::shared_ptr<GlyphAtlas> m_atlas;
  std::shared_ptr<TextBlock> m_block;
  std::string m_blockText;
  int m_blockSize = -1, m_blockWrap = -1, m_blockAlignment = -1;
  bool m_blockBold = false;
  std::shared_ptr<Texture> m_texture;
  std::string m_rasterText;
  int m_rasterSize = -1;
  int m_rasterWrap = -1;
  bool m_rasterBold = false;
  bool m_rasterRich = true;
  int m_rasterAlignment = -1;
};

}  // namespace Engine
