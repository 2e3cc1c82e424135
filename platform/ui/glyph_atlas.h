#pragma once
/// Glyphs of one font face at one pixel size, rendered once in white and packed into shelves of
/// one shared texture, and the layout of plain text from their metrics.
///
///   GlyphAtlas atlas(font);                       // an open SDL_ttf font
///   TextBlock block = LayOutPlain(atlas, "$1,310,455", 0, 0.5f);
///   for (const PlacedGlyph& g : block.glyphs) atlas.Get(g.letter);   // renders on first use
///
/// A label that counts up draws the same few digits again and again: with the atlas a change of
/// text costs a new list of quads, never a new texture (the texture uploads again only when a
/// letter is drawn for the first time). Measuring needs only the metrics, so laying out a label
/// renders nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_ttf.h>

#include "platform/render/texture.h"

namespace Engine {

class GlyphAtlas {
public:
  /// Where a letter sits: its advance, and (once rendered) its inked pixels in the atlas.
  struct Glyph {
    int advance = 0;  ///< Pixels the pen moves.
    int x = 0, y = 0, w = 0, h = 0;  ///< Rectangle in the atlas, pixels from its top-left; w 0: no ink.
    int left = 0, top = 0;           ///< That rectangle's offset from the pen and the line's top.
    bool rendered = false;
  };

  /// `font` stays owned by the caller and must outlive the atlas's use.
  explicit GlyphAtlas(TTF_Font* font);

  /// The letter's metrics (advance only until it is rendered).
  const Glyph& Metrics(char32_t letter);
  /// The letter rendered into the atlas.
  const Glyph& Get(char32_t letter);
  /// Kerning between two letters in pixels.
  int Kerning(char32_t previous, char32_t letter);
  int LineSkip() const { return m_lineSkip; }
  int Height() const { return m_height; }
  bool Provides(char32_t letter) const;

  /// The texture with every letter rendered so far, refreshed when letters were added.
  std::shared_ptr<const Texture> GetTexture();
  int Width() const { return m_atlasWidth; }
  int AtlasHeight() const { return m_atlasHeight; }
  /// Bumped when the atlas had to start over (full): rectangles taken before are stale.
  int Generation() const { return m_generation; }

  /// Letters rendered into any atlas since start (process-wide; reset with the reset list).
  static int GlyphsRendered();
  static void ResetCounters();

private:
  Glyph& Entry(char32_t letter);
  void Render(char32_t letter, Glyph& glyph);
  bool Place(int w, int h, int& x, int& y);

  TTF_Font* m_font;
  int m_lineSkip = 0;
  int m_height = 0;
  int m_atlasWidth = 256;
  int m_atlasHeight = 64;
  std::vector<uint8_t> m_alpha;  // coverage, top row first
  int m_shelfX = 1, m_shelfY = 1, m_shelfH = 0;
  std::unordered_map<char32_t, Glyph> m_glyphs;
  std::shared_ptr<Texture> m_texture;
  bool m_dirty = true;
  int m_generation = 0;
};

/// One letter of a laid-out block: the pen position on its line, pixels from the block's top-left.
struct PlacedGlyph {
  char32_t letter = 0;
  int penX = 0;
  int lineTop = 0;
};

/// Plain text laid out in lines.
struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  int width = 0;   ///< Pixels of the widest line (trailing spaces take no room).
  int height = 0;  ///< Pixels from the first line's top to the last line's bottom.
  int lines = 0;
  bool brokeWord = false;  ///< A word wider than the wrapping width had to be split.
};

/// Lays `text` out: "\n" starts a line; with `wrapPixels` > 0 lines break at spaces before that
/// width (a word alone wider than it is split between letters); each line placed by `align`
/// (0 left, 0.5 centre, 1 right) in the block's width.
TextBlock LayOutPlain(GlyphAtlas& atlas, const std::string& text, int wrapPixels, float align);

/// Decodes one UTF-8 letter at `i` and moves `i` past it.
char32_t DecodeUtf8(const std::string& s, size_t& i);

}  // namespace Engine
