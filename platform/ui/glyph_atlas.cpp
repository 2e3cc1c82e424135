/*
 * Turns text into placed letters and letters into one shared texture. Layout reads only advances
 * and kerning, cached per letter; Get goes further and copies a letter's inked pixels into a
 * coverage map on first use, and GetTexture converts that map for drawing when it has changed. So
 * the Get calls for a label belong before GetTexture. When the map is full at its largest height
 * all letters are forgotten and the generation rises, which makes every rectangle read earlier
 * stale.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/reset_list.h"

namespace Engine {

namespace {

// The static's initialiser registers the reset once, on the first use of the counter.
int& RenderedCount() {
  static int s_count = [] {
    ResetList::Add([] { GlyphAtlas::ResetCounters(); });
    return 0;
  }();
  return s_count;
}

// The largest atlas: beyond it the atlas starts over with the letters of the labels drawn next.
constexpr int MAX_ATLAS_HEIGHT = 4096;

}  // namespace

// The lead byte's high bits give the number of continuation bytes, each adding six bits: C3 A9 has
// one, so 3 << 6 | 0x29 gives 233. A byte that is no lead is returned as its own value, and a
// sequence cut off by the string's end gives the bits read so far. `i` moves on by at least one
// byte in each case, so a loop over the text ends.
char32_t DecodeUtf8(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
  char32_t cp = extra == 0 ? c : static_cast<char32_t>(c & (0x3F >> extra));
  size_t k = 1;
  for (; k <= static_cast<size_t>(extra) && i + k < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += k;
  return cp;
}

int GlyphAtlas::GlyphsRendered() { return RenderedCount(); }
void GlyphAtlas::ResetCounters() { RenderedCount() = 0; }

GlyphAtlas::GlyphAtlas(TTF_Font* font) : m_font(font) {
  m_lineSkip = TTF_FontLineSkip(font);
  m_height = TTF_FontHeight(font);
  // Wide enough for a shelf of about sixteen letters; grows downward as letters arrive.
  m_atlasWidth = 256;
  while (m_atlasWidth < 16 * m_height && m_atlasWidth < 2048) m_atlasWidth *= 2;
  // Room for two rows of letters and their gaps: a 40 pixel font needs 82 rows and gets 128, while
  // its width has doubled from 256 to 1024 to reach 640.
  m_atlasHeight = 64;
  while (m_atlasHeight < 2 * m_height + 2 && m_atlasHeight < MAX_ATLAS_HEIGHT) m_atlasHeight *= 2;
  m_alpha.assign(static_cast<size_t>(m_atlasWidth) * m_atlasHeight, 0);
}

bool GlyphAtlas::Provides(char32_t letter) const {
  return letter == ' ' || TTF_GlyphIsProvided32(m_font, static_cast<Uint32>(letter)) != 0;
}

const GlyphAtlas::Glyph& GlyphAtlas::Metrics(char32_t letter) { return Entry(letter); }

// Creates the entry on first request. A failed metrics query leaves the advance at 0 and is not
// repeated, since the entry stays. The reference survives later insertions but not the clear in
// Render.
GlyphAtlas::Glyph& GlyphAtlas::Entry(char32_t letter) {
  auto [it, added] = m_glyphs.try_emplace(letter);
  if (added) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(m_font, static_cast<Uint32>(letter), &minx, &maxx, &miny, &maxy, &advance) == 0)
      it->second.advance = advance;
  }
  return it->second;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t letter) {
  if (Glyph& glyph = Entry(letter); !glyph.rendered) Render(letter, glyph);
  // Looked up again: a full atlas starts over while rendering.
  return m_glyphs[letter];
}

int GlyphAtlas::Kerning(char32_t previous, char32_t letter) {
  return TTF_GetFontKerningSizeGlyphs32(m_font, static_cast<Uint32>(previous), static_cast<Uint32>(letter));
}

// Fills a shelf from left to right and opens the next one below the tallest letter so far, with a
// pixel kept free between letters. At width 256 a 10 pixel letter at x 250 would need 261, so it
// starts a new shelf. False means the height limit is reached; the shelf position may have moved
// by then, and Render resets it.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (m_shelfX + w + 1 > m_atlasWidth) {
    m_shelfY += m_shelfH + 1;
    m_shelfX = 1;
    m_shelfH = 0;
  }
  while (m_shelfY + h + 1 > m_atlasHeight) {
    if (m_atlasHeight >= MAX_ATLAS_HEIGHT) return false;
    // Rows are kept top first, so growing keeps every placed rectangle where it is.
    m_atlasHeight *= 2;
    m_alpha.resize(static_cast<size_t>(m_atlasWidth) * m_atlasHeight, 0);
  }
  x = m_shelfX;
  y = m_shelfY;
  m_shelfX += w + 1;
  m_shelfH = std::max(m_shelfH, h);
  return true;
}

void GlyphAtlas::Render(char32_t letter, Glyph& glyph) {
  // Set before anything can fail, so a letter without ink or one the font cannot draw is tried
  // once and then stays an empty rectangle.
  glyph.rendered = true;
  glyph.w = glyph.h = 0;
  if (letter == ' ' || letter == '\n') return;
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(m_font, static_cast<Uint32>(letter), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (rgba == nullptr) return;
  ++RenderedCount();
  SDL_LockSurface(rgba);
  auto alphaAt = [&](int x, int y) {
    return static_cast<const uint8_t*>(rgba->pixels)[static_cast<size_t>(y) * rgba->pitch + static_cast<size_t>(x) * 4 + 3];
  };
  // Only the inked pixels go into the atlas.
  int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (alphaAt(x, y) != 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 >= x0) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) {
      // Full: start over; labels notice the new generation and lay out again.
      m_glyphs.clear();
      std::fill(m_alpha.begin(), m_alpha.end(), 0);
      m_shelfX = m_shelfY = 1;
      m_shelfH = 0;
      ++m_generation;
      SDL_UnlockSurface(rgba);
      SDL_FreeSurface(rgba);
      // The clear destroyed the entry `glyph` refers to, so the letter gets a new entry and is
      // drawn again from the font into the empty atlas.
      Render(letter, Entry(letter));
      return;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        m_alpha[static_cast<size_t>(ay + y) * m_atlasWidth + ax + x] = alphaAt(x0 + x, y0 + y);
    // The surface's row 0 is the line's top; its column 0 lies left of the pen by the letter's
    // overhang when it reaches left of it.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(m_font, static_cast<Uint32>(letter), &minx, &maxx, &miny, &maxy, &advance);
    glyph.x = ax, glyph.y = ay, glyph.w = w, glyph.h = h;
    // With ink from column 0 and a minx of -2 the offset is -2; with minx at 0 or more the inked
    // column alone decides.
    glyph.left = x0 + std::min(0, minx);
    glyph.top = y0;
    m_dirty = true;
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

std::shared_ptr<const Texture> GlyphAtlas::GetTexture() {
  if (m_dirty || !m_texture) {
    // White letters whose coverage is the alpha; textures keep the bottom row first.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_atlasWidth) * m_atlasHeight * 4, 255);
    for (int y = 0; y < m_atlasHeight; ++y) {
      const uint8_t* src = &m_alpha[static_cast<size_t>(y) * m_atlasWidth];
      uint8_t* dst = &pixels[static_cast<size_t>(m_atlasHeight - 1 - y) * m_atlasWidth * 4];
      for (int x = 0; x < m_atlasWidth; ++x) dst[x * 4 + 3] = src[x];
    }
    if (m_texture) {
      // The same texture object is refilled, even at a new height, so pointers handed out earlier
      // show the new letters too.
      m_texture->SetPixels(m_atlasWidth, m_atlasHeight, std::move(pixels));
    } else {
      m_texture = Texture::FromRgba(m_atlasWidth, m_atlasHeight, std::move(pixels));
      m_texture->SetName("glyph atlas");
      m_texture->SetWrap(Texture::Wrap::CLAMP);
    }
    m_dirty = false;
  }
  return m_texture;
}

TextBlock LayOutPlain(GlyphAtlas& atlas, const std::string& text, int wrapPixels, float align) {
  struct Letter {
    char32_t c;
    int x;  // pen position from the line's start
  };
  struct Line {
    std::vector<Letter> letters;
    int width = 0;
  };
  // Starting with one line means empty text still gives a block one line high.
  std::vector<Line> lines(1);
  TextBlock block;
  // Words (and runs of spaces) are placed whole; a line breaks before a word that would pass the
  // wrapping width, and the spaces at the break are dropped.
  std::vector<char32_t> word;
  bool wordIsSpace = false;
  // Width the pending word would add after the letter `before`, kerning included; 0 stands for the
  // start of a line.
  auto wordWidth = [&](char32_t before) {
    int w = 0;
    char32_t prev = before;
    for (char32_t c : word) {
      if (prev != 0) w += atlas.Kerning(prev, c);
      w += atlas.Metrics(c).advance;
      prev = c;
    }
    return w;
  };
  auto lastLetter = [&](const Line& line) -> char32_t { return line.letters.empty() ? 0 : line.letters.back().c; };
  auto append = [&](Line& line, char32_t c) {
    int x = line.width;
    if (char32_t prev = lastLetter(line); prev != 0) x += atlas.Kerning(prev, c);
    line.letters.push_back({c, x});
    line.width = x + atlas.Metrics(c).advance;
  };
  // Moves the pending word into the lines. With wrapping at 100, a line of 80 and a word of 30,
  // the word opens a new line. `line` is fetched again after each emplace_back because the vector
  // may have moved its elements.
  auto flush = [&] {
    if (word.empty()) return;
    Line* line = &lines.back();
    if (wrapPixels > 0 && !line->letters.empty() && line->width + wordWidth(lastLetter(*line)) > wrapPixels) {
      lines.emplace_back();
      line = &lines.back();
      if (wordIsSpace) {
        word.clear();
        return;
      }
    }
    if (wrapPixels > 0 && !wordIsSpace && wordWidth(0) > wrapPixels) block.brokeWord = true;
    for (char32_t c : word) {
      // Splits a word that is too wide on its own. The check for an empty line gives each line at
      // least one letter, even when that letter alone exceeds the width.
      if (wrapPixels > 0 && !wordIsSpace && !line->letters.empty() &&
          line->width + atlas.Kerning(lastLetter(*line), c) + atlas.Metrics(c).advance > wrapPixels) {
        lines.emplace_back();
        line = &lines.back();
      }
      append(*line, c);
    }
    word.clear();
  };
  for (size_t i = 0; i < text.size();) {
    char32_t c = DecodeUtf8(text, i);
    if (c == '\n') {
      flush();
      lines.emplace_back();
      continue;
    }
    const bool space = c == ' ';
    // A change between spaces and other letters ends the pending run, so a run holds one kind only
    // and wordIsSpace describes all of it.
    if (!word.empty() && space != wordIsSpace) flush();
    wordIsSpace = space;
    word.push_back(c);
  }
  flush();
  for (Line& line : lines) {
    // Trailing spaces take no room when the line is placed.
    while (!line.letters.empty() && line.letters.back().c == ' ') {
      line.letters.pop_back();
      // Recomputed from the last letter's pen position, which also removes the kerning before the
      // dropped space.
      line.width = line.letters.empty() ? 0 : line.letters.back().x + atlas.Metrics(line.letters.back().c).advance;
    }
    block.width = std::max(block.width, line.width);
  }
  block.lines = static_cast<int>(lines.size());
  // Three lines with a skip of 24 and a font height of 22 give 2 * 24 + 22 = 70.
  block.height = (block.lines - 1) * atlas.LineSkip() + atlas.Height();
  int top = 0;
  for (const Line& line : lines) {
    // `align` picks one of three placements and does not blend: 0.25 to 0.75 is centred. Integer
    // division keeps letters on whole pixels, so 39 spare pixels give an offset of 19.
    const int offset = align < 0.25f ? 0 : align > 0.75f ? block.width - line.width : (block.width - line.width) / 2;
    for (const Letter& letter : line.letters)
      if (letter.c != ' ') block.glyphs.push_back({letter.c, offset + letter.x, top});
    top += atlas.LineSkip();
  }
  return block;
}

}  // namespace Engine
