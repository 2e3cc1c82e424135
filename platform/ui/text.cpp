/*
 * Turns a label's text into textured triangles. BuildGeometry first has Fit choose which text to
 * show and at what size, then takes one of two routes: a quad per letter from a shared glyph
 * atlas, or one picture of the whole label when tags, letters the base face lacks or the atlas
 * switch call for it. Fonts and atlases are opened on demand and kept in one process-wide cache,
 * keyed by face and pixel size. Each label also remembers the inputs of its last fit, layout and
 * picture, so an unchanged label skips that work.
 */
#include "platform/ui/text.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/scene/counters.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/reset_list.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/mesh_builder.h"

namespace Engine {

namespace {

const std::vector<std::string>& DefaultFallbacks() {
  static const std::vector<std::string> s_files{"/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
                                                "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"};
  return s_files;
}

struct FontCache {
  std::string folder = "/usr/share/fonts/truetype/dejavu";
  std::vector<std::string> fallbacks = DefaultFallbacks();
  // (face, size) -> font; faces 0..3 are DejaVu regular, bold, oblique, bold oblique; 4 and up
  // the fallback files in order.
  std::map<std::pair<int, int>, TTF_Font*> fonts;
  // (face, size) -> the glyph atlas of that DejaVu face; dropped with the fonts.
  std::map<std::pair<int, int>, std::shared_ptr<GlyphAtlas>> atlases;
  bool useAtlas = true;
  std::map<std::string, bool> missingReported;
  int rasterCount = 0;
  bool initFailed = false;
  std::string reported;  // the last font error written to the log, so it is written once

  void CloseAll() {
    atlases.clear();
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
  }
  // Fonts are closed while SDL_ttf is still running; TTF_Quit must come after the last
  // TTF_CloseFont.
  ~FontCache() {
    CloseAll();
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontCache& Fonts() {
  static FontCache s_fonts;
  // Registers the reset entry once, on the first call. The entry puts back the counter, the atlas
  // switch and the fallback list, and closes the fonts only when that list differs from the
  // default, so an ordinary reset keeps them open.
  static bool s_registered = [] {
    ResetList::Add([] {
      FontCache& cache = Fonts();
      cache.rasterCount = 0;
      cache.useAtlas = true;
      if (cache.fallbacks != DefaultFallbacks()) {
        cache.CloseAll();
        cache.fallbacks = DefaultFallbacks();
        cache.missingReported.clear();
      }
    });
    return true;
  }();
  (void)s_registered;
  return s_fonts;
}

bool StartTtf(const Object* context) {
  FontCache& cache = Fonts();
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    if (!cache.initFailed) Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError(), context);
    cache.initFailed = true;
    return false;
  }
  return true;
}

// The DejaVu face for a style: 0 regular, 1 bold, 2 oblique, 3 bold oblique.
TTF_Font* FaceFor(int face, int size, const Object* context) {
  FontCache& cache = Fonts();
  auto key = std::make_pair(face, size);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
  if (!StartTtf(context)) return nullptr;
  static const char* const s_files[] = {"/DejaVuSans.ttf", "/DejaVuSans-Bold.ttf", "/DejaVuSans-Oblique.ttf",
                                        "/DejaVuSans-BoldOblique.ttf"};
  std::string file = cache.folder + s_files[face & 3];
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (font == nullptr) {
    // A failed open is not cached, so the next request tries the file again; comparing with the
    // last reported path keeps a label that is drawn repeatedly from filling the log.
    if (cache.reported != file) Log::Error("text: cannot open font " + file + ": " + TTF_GetError(), context);
    cache.reported = file;
    return nullptr;
  }
  cache.fonts[key] = font;
  return font;
}

TTF_Font* FontFor(bool bold, int size, const Object* context) { return FaceFor(bold ? 1 : 0, size, context); }

// The glyph atlas of a DejaVu face at a pixel size; null when the font cannot be opened.
std::shared_ptr<GlyphAtlas> AtlasFor(bool bold, int size, const Object* context) {
  FontCache& cache = Fonts();
  // Only regular and bold have atlases: italic text comes from tags, and tagged text is drawn by
  // RasteriseRich.
  auto key = std::make_pair(bold ? 1 : 0, size);
  if (auto it = cache.atlases.find(key); it != cache.atlases.end()) return it->second;
  TTF_Font* font = FontFor(bold, size, context);
  if (font == nullptr) return nullptr;
  auto atlas = std::make_shared<GlyphAtlas>(font);
  cache.atlases[key] = atlas;
  return atlas;
}

// Fallback font `index` at a size with the style synthesised; null when its file is missing.
TTF_Font* FallbackFor(size_t index, int style, int size) {
  FontCache& cache = Fonts();
  // Each fallback file takes four keys, one per style, after the DejaVu faces: file 1 in oblique
  // (style 2) gets 4 + 1 * 4 + 2 = 10.
  auto key = std::make_pair(static_cast<int>(4 + index * 4 + static_cast<size_t>(style)), size);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
  const std::string& file = cache.fallbacks[index];
  // SDL_ttf is not started here; RasteriseRich opens a DejaVu face first, which does that.
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (font == nullptr) {
    if (!cache.missingReported[file]) Log::Warning("text: fallback font " + file + " not available: " + TTF_GetError());
    cache.missingReported[file] = true;
    // The null is cached too, so a missing file is not looked for again at this size and style
    // until CloseAll empties the map.
    cache.fonts[key] = nullptr;
    return nullptr;
  }
  TTF_SetFontStyle(font, ((style & 1) ? TTF_STYLE_BOLD : 0) | ((style & 2) ? TTF_STYLE_ITALIC : 0));
  cache.fonts[key] = font;
  return font;
}

// --- rich text ---------------------------------------------------------------------------------

struct RunStyle {
  bool bold = false;
  bool italic = false;
  SDL_Color color{255, 255, 255, 255};
  int size = 0;  // canvas units; 0: the label's size
};

struct Run {
  std::string text;
  RunStyle style;
};

// Reads a colour tag's value, a lower-case name or hex digits as #RRGGBB or #RRGGBBAA. Anything
// else returns false and leaves `out` as it was, which makes ParseRuns keep the tag as plain text.
bool ParseColour(const std::string& value, SDL_Color& out) {
  static const std::map<std::string, SDL_Color> s_names{
      {"red", {255, 0, 0, 255}},      {"green", {0, 255, 0, 255}},     {"blue", {0, 0, 255, 255}},
      {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},      {"yellow", {255, 235, 4, 255}},
      {"cyan", {0, 255, 255, 255}},   {"magenta", {255, 0, 255, 255}}, {"grey", {128, 128, 128, 255}},
      {"gray", {128, 128, 128, 255}}, {"orange", {255, 165, 0, 255}}};
  if (auto it = s_names.find(value); it != s_names.end()) {
    out = it->second;
    return true;
  }
  if (value.size() != 7 && value.size() != 9) return false;
  if (value[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  // Each step reads the two digits after position i, so "#FF8000" gives 255, 128 and 0, and the
  // alpha stays at its preset 255.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    unsigned byte = 0;
    for (size_t k = 1; k <= 2; ++k) {
      char c = value[i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    v[i / 2] = byte;
  }
  out = SDL_Color{static_cast<Uint8>(v[0]), static_cast<Uint8>(v[1]), static_cast<Uint8>(v[2]), static_cast<Uint8>(v[3])};
  return true;
}

// Splits a text into runs of one style. Recognised tags are consumed; any other text in angle
// brackets stays as it is.
std::vector<Run> ParseRuns(const std::string& text, bool rich, bool bold) {
  std::vector<Run> runs;
  RunStyle style;
  style.bold = bold;
  // Bold and italic are counted rather than switched, so with two bold tags open one closing tag
  // leaves the text bold. Colours and sizes are stacks: the innermost open tag applies, and
  // closing it brings back the one around it.
  int boldDepth = 0, italicDepth = 0;
  std::vector<SDL_Color> colours;
  std::vector<int> sizes;
  auto emit = [&](const std::string& piece) {
    if (piece.empty()) return;
    RunStyle now = style;
    // A label that is bold itself stays bold whatever the tags say; a closing tag cannot lower it.
    now.bold = bold || boldDepth > 0;
    now.italic = italicDepth > 0;
    if (!colours.empty()) now.color = colours.back();
    if (!sizes.empty()) now.size = sizes.back();
    if (!runs.empty() && runs.back().style.bold == now.bold && runs.back().style.italic == now.italic &&
        runs.back().style.size == now.size && std::memcmp(&runs.back().style.color, &now.color, sizeof(SDL_Color)) == 0)
      runs.back().text += piece;
    else
      runs.push_back({piece, now});
  };
  std::string pending;
  for (size_t i = 0; i < text.size(); ++i) {
    if (rich && text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        SDL_Color colour;
        // One to four digits are accepted, so std::stoi below cannot overflow; a size of 0 passes
        // and is raised to 1.
        const bool sized = tag.rfind("size=", 0) == 0 && tag.size() > 5 && tag.size() < 10 &&
                           tag.find_first_not_of("0123456789", 5) == std::string::npos;
        const bool coloured = tag.rfind("color=", 0) == 0 && ParseColour(tag.substr(6), colour);
        const bool known = tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" ||
                           tag == "/size" || sized || coloured;
        // The text before a tag keeps the style it was written in.
        if (known) emit(pending), pending.clear();
        if (tag == "b") ++boldDepth;
        else if (tag == "/b") boldDepth = std::max(0, boldDepth - 1);
        else if (tag == "i") ++italicDepth;
        else if (tag == "/i") italicDepth = std::max(0, italicDepth - 1);
        else if (coloured) colours.push_back(colour);
        else if (tag == "/color") { if (!colours.empty()) colours.pop_back(); }
        else if (sized) sizes.push_back(std::max(1, std::stoi(tag.substr(5))));
        else if (tag == "/size") { if (!sizes.empty()) sizes.pop_back(); }
        if (known) {
          i = close;
          continue;
        }
      }
    }
    // An unknown tag reaches this line with only its opening bracket, and the scan goes on from
    // the next character, so a real tag later in the text is still found.
    pending += text[i];
  }
  emit(pending);
  return runs;
}

// Letters after which (or before which) a line may break without a space: CJK scripts.
bool BreaksFreely(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// One piece of one font and style, the unit that is measured and drawn.
struct Piece {
  std::string text;
  TTF_Font* font = nullptr;
  SDL_Color color{};
  int width = 0;
  bool space = false;  // only spaces: dropped at the start of a wrapped line
};

// A run of pieces with no break opportunity inside.
struct Word {
  std::vector<Piece> pieces;
  int width = 0;
  bool space = false;
  bool newline = false;
};

}  // namespace

int Text::RasterCount() { return Fonts().rasterCount; }
void Text::SetFontFolder(const std::string& folder) { Fonts().folder = folder; }

void Text::DescribeFields(FieldList<Text>& f) {
  f.Inherit<Graphic>();
  f.Field("m_text", &Text::m_text);
  f.Field("m_fontSize", &Text::m_fontSize);
  f.Field("m_bold", &Text::m_bold);
  f.Field("m_alignment", &Text::m_alignment);
  f.Field("m_wrap", &Text::m_wrap);
  f.Field("m_richText", &Text::m_richText);
  f.Field("m_bestFit", &Text::m_bestFit);
  f.Field("m_minFontSize", &Text::m_minFontSize);
}

void Text::SetFallbackFonts(std::vector<std::string> files) {
  FontCache& cache = Fonts();
  // The fallback keys hold an index into the list, so fonts left from the old list would be served
  // for the new files.
  cache.CloseAll();
  cache.fallbacks = std::move(files);
  cache.missingReported.clear();
}

std::string Text::PlainText() const {
  std::string out;
  for (const Run& run : ParseRuns(m_text, m_richText, m_bold)) out += run.text;
  return out;
}

namespace {

// Pixels of an SDL surface as RGBA rows, top row first.
bool SurfacePixels(SDL_Surface* surface, std::vector<uint8_t>& pixels, int& width, int& height) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return false;
  width = rgba->w;
  height = rgba->h;
  pixels.assign(static_cast<size_t>(rgba->w) * rgba->h * 4, 0);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

// Lays the text out in three passes: runs are cut into words, words are gathered into lines, and
// lines are drawn into `pixels`. A null `pixels` stops after the second pass, which is how Measure
// gets its extent. It returns false when a DejaVu face cannot be opened, before any output is
// written.
bool Text::RasteriseRich(const std::string& text, int pixelSize, int wrapPixels, std::vector<uint8_t>* pixels,
                         int& width, int& height, bool* brokeWord) {
  const Object* context = &GetGameObject();
  // Tag sizes are scaled along with the label, so they shrink with it under best fit: a label of
  // size 20 shown at 15 with 2 pixels per unit has pixelSize 30 and scale 1.5, and a tag size of
  // 30 becomes 45 pixels.
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(std::max(1, m_fontSize));
  std::vector<Word> words;
  Word word;
  auto flush = [&] {
    if (!word.pieces.empty() || word.newline) words.push_back(std::move(word));
    word = Word{};
  };
  auto add = [&](const std::string& bytes, TTF_Font* font, SDL_Color color, bool space) {
    // Letters are joined while font and colour stay the same, so a piece can be drawn with one
    // SDL_ttf call; a colour change inside a word adds a piece but no place to break.
    if (!word.pieces.empty() && word.pieces.back().font == font &&
        std::memcmp(&word.pieces.back().color, &color, sizeof color) == 0)
      word.pieces.back().text += bytes;
    else
      word.pieces.push_back(Piece{bytes, font, color, 0, space});
    word.space = space;
  };
  TTF_Font* baseFont = FaceFor(m_bold ? 1 : 0, pixelSize, context);
  if (baseFont == nullptr) return false;
  for (const Run& run : ParseRuns(text, m_richText, m_bold)) {
    const int size = run.style.size > 0 ? std::max(1, static_cast<int>(std::lround(run.style.size * scale))) : pixelSize;
    const int face = (run.style.bold ? 1 : 0) | (run.style.italic ? 2 : 0);
    TTF_Font* primary = FaceFor(face, size, context);
    if (primary == nullptr) return false;
    for (size_t i = 0; i < run.text.size();) {
      size_t at = i;
      char32_t cp = DecodeUtf8(run.text, i);
      std::string bytes = run.text.substr(at, i - at);
      if (cp == '\n') {
        flush();
        word.newline = true;
        flush();
        continue;
      }
      TTF_Font* font = primary;
      if (cp != ' ' && !TTF_GlyphIsProvided32(primary, static_cast<Uint32>(cp)))
        for (size_t k = 0; k < Fonts().fallbacks.size(); ++k)
          if (TTF_Font* fallback = FallbackFor(k, face, size); fallback && TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(cp))) {
            font = fallback;
            break;
          }
      if (cp == ' ') {
        if (!word.space) flush();
        add(bytes, font, run.style.color, true);
      } else if (BreaksFreely(cp)) {
        // A CJK letter becomes a word by itself, which allows a break on either side of it.
        flush();
        add(bytes, font, run.style.color, false);
        flush();
      } else {
        if (word.space) flush();
        add(bytes, font, run.style.color, false);
      }
    }
  }
  flush();

  // Lines: greedy, a word that does not fit starts the next line; spaces at a wrap are dropped.
  struct Line {
    std::vector<const Word*> words;
    int width = 0, ascent = 0, descent = 0;
  };
  std::vector<Line> lines(1);
  for (Word& w : words) {
    if (w.newline) {
      lines.emplace_back();
      continue;
    }
    w.width = 0;
    for (Piece& piece : w.pieces) {
      int h = 0;
      TTF_SizeUTF8(piece.font, piece.text.c_str(), &piece.width, &h);
      w.width += piece.width;
    }
    // A word is not split here, so one that is wider than the wrap width is only reported; Fit
    // then rejects that font size.
    if (brokeWord != nullptr && wrapPixels > 0 && !w.space && w.width > wrapPixels) *brokeWord = true;
    Line& line = lines.back();
    // The first word of a line is placed without this check, otherwise an overlong one would leave
    // an empty line before it. With a wrap of 100, a line of 80 and a word of 30, the word moves
    // down.
    if (wrapPixels > 0 && !line.words.empty() && line.width + w.width > wrapPixels) {
      lines.emplace_back();
      if (w.space) continue;
    }
    lines.back().words.push_back(&w);
    lines.back().width += w.width;
  }
  width = 1;
  height = 0;
  for (Line& line : lines) {
    // Trailing spaces take no room when the line is placed.
    while (!line.words.empty() && line.words.back()->space) {
      line.width -= line.words.back()->width;
      line.words.pop_back();
    }
    // The base face sets the least height, so empty lines keep theirs. SDL_ttf gives the descent
    // as a negative number, hence the sign change.
    line.ascent = TTF_FontAscent(baseFont);
    line.descent = -TTF_FontDescent(baseFont);
    for (const Word* w : line.words)
      for (const Piece& piece : w->pieces) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(piece.font));
        line.descent = std::max(line.descent, -TTF_FontDescent(piece.font));
      }
    width = std::max(width, line.width);
    height += line.ascent + line.descent;
  }
  height = std::max(height, 1);
  if (pixels == nullptr) return true;  // measured only
  pixels->assign(static_cast<size_t>(width) * height * 4, 0);
  const float h = AnchorFraction(m_alignment).x;
  int top = 0;
  for (const Line& line : lines) {
    int x = h < 0.25f ? 0 : h > 0.75f ? width - line.width : (width - line.width) / 2;
    const int baseline = top + line.ascent;
    for (const Word* w : line.words)
      for (const Piece& piece : w->pieces) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), piece.color);
        std::vector<uint8_t> src;
        int sw = 0, sh = 0;
        if (surface != nullptr && SurfacePixels(surface, src, sw, sh)) {
          // A piece's picture has its own font's ascent above the baseline, so a piece with ascent
          // 25 in a line with ascent 40 starts 15 rows down and shares the line's baseline.
          const int y0 = baseline - TTF_FontAscent(piece.font);
          // Pieces may overhang a little (italics): the more covering pixel wins.
          for (int y = 0; y < sh; ++y) {
            int dy = y0 + y;
            if (dy < 0 || dy >= height) continue;
            for (int xx = 0; xx < sw; ++xx) {
              int dx = x + xx;
              if (dx < 0 || dx >= width) continue;
              const uint8_t* sp = &src[(static_cast<size_t>(y) * sw + xx) * 4];
              uint8_t* dp = &(*pixels)[(static_cast<size_t>(dy) * width + dx) * 4];
              // The buffer starts fully transparent, so empty pixels of a piece never overwrite
              // what a neighbour drew.
              if (sp[3] > dp[3]) std::memcpy(dp, sp, 4);
            }
          }
        }
        if (surface != nullptr) SDL_FreeSurface(surface);
        x += piece.width;
      }
    top += line.ascent + line.descent;
  }
  return true;
}

void Text::Rasterise(const std::string& text, int pixelSize, int wrapPixels) {
  // The inputs are recorded before anything can fail. BuildGeometry compares against them, so a
  // label that could not be drawn is not rasterised again until one of them changes.
  m_rasterText = text;
  m_rasterSize = pixelSize;
  m_rasterWrap = wrapPixels;
  m_rasterBold = m_bold;
  m_rasterAlignment = static_cast<int>(m_alignment);
  m_rasterRich = m_richText;
  if (text.empty()) {
    m_texture.reset();
    return;
  }
  TTF_Font* font = FontFor(m_bold, pixelSize, &GetGameObject());
  if (font == nullptr) {
    m_texture.reset();
    return;
  }
  // Plain text that DejaVu covers keeps SDL_ttf's own wrapping; tags and other scripts are laid
  // out here, piece by piece.
  bool rich = m_richText && text.find('<') != std::string::npos;
  for (size_t i = 0; !rich && i < text.size();) {
    char32_t cp = DecodeUtf8(text, i);
    if (cp != '\n' && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) rich = true;
  }
  std::vector<uint8_t> rows;
  int width = 0, height = 0;
  if (rich) {
    ++Fonts().rasterCount;
    if (!RasteriseRich(text, pixelSize, wrapPixels, &rows, width, height, nullptr)) {
      m_texture.reset();
      return;
    }
  } else {
    float h = AnchorFraction(m_alignment).x;
    // The alignment is a setting of the font, which labels share through the cache, so it is set
    // before every drawing.
    TTF_SetFontWrappedAlign(font, h < 0.25f ? TTF_WRAPPED_ALIGN_LEFT : h > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                 : TTF_WRAPPED_ALIGN_CENTER);
    // White lets the tint applied by the mesh builder supply the label's colour. A wrap width of 0
    // makes SDL_ttf break at newlines only.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapPixels));
    ++Fonts().rasterCount;
    if (surface == nullptr) {
      m_texture.reset();
      Log::Error(std::string("text: cannot rasterise \"") + text + "\": " + TTF_GetError(), &GetGameObject());
      return;
    }
    bool ok = SurfacePixels(surface, rows, width, height);
    SDL_FreeSurface(surface);
    if (!ok) {
      m_texture.reset();
      return;
    }
  }
  // SDL's rows run top down; textures store the bottom row first.
  std::vector<uint8_t> pixels(rows.size());
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(height - 1 - y) * stride, rows.data() + static_cast<size_t>(y) * stride, stride);
  // The same texture takes the new pixels, so the renderer refreshes its upload in place.
  if (m_texture) {
    m_texture->SetPixels(width, height, std::move(pixels));
  } else {
    m_texture = Texture::FromRgba(width, height, std::move(pixels));
    m_texture->SetName("text \"" + text + "\"");
  }
}

void Text::SetGlyphAtlas(bool on) { Fonts().useAtlas = on; }
bool Text::UsesGlyphAtlas() { return Fonts().useAtlas; }

// True when the glyph atlas is not to draw this text. A font that does not open also gives true,
// which sends the label to Rasterise, where the failed attempt is recorded.
bool Text::NeedsRaster(const std::string& text, int pixelSize) {
  if (!Fonts().useAtlas) return true;
  if (m_richText && text.find('<') != std::string::npos) return true;
  TTF_Font* font = FontFor(m_bold, pixelSize, &GetGameObject());
  if (font == nullptr) return true;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = DecodeUtf8(text, i);
    if (cp != '\n' && cp != ' ' && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return true;
  }
  return false;
}

// Finds the text's size in pixels without making a picture of the label. Tagged text and text with
// uncovered letters go through RasteriseRich; other text is laid out with the atlas, and the block
// is read only for its extent and broken-word flag.
Text::Extent Text::Measure(const std::string& text, int pixelSize, int wrapPixels) {
  Extent extent;
  if (text.empty()) return extent;
  const bool rich = (m_richText && text.find('<') != std::string::npos) || [&] {
    TTF_Font* font = FontFor(m_bold, pixelSize, &GetGameObject());
    if (font == nullptr) return false;
    for (size_t i = 0; i < text.size();) {
      char32_t cp = DecodeUtf8(text, i);
      if (cp != '\n' && cp != ' ' && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return true;
    }
    return false;
  }();
  if (rich) {
    RasteriseRich(text, pixelSize, wrapPixels, nullptr, extent.width, extent.height, &extent.brokeWord);
    return extent;
  }
  std::shared_ptr<GlyphAtlas> atlas = AtlasFor(m_bold, pixelSize, &GetGameObject());
  if (!atlas) return extent;
  TextBlock block = LayOutPlain(*atlas, text, wrapPixels, 0.0f);
  extent.width = block.width;
  extent.height = block.height;
  extent.brokeWord = block.brokeWord;
  return extent;
}

// Chooses m_shownText and m_shownSize. The full text comes first, then the shorter ones in order,
// and each is tried at the largest size, at the smallest and then in between, so a longer text at
// a small size is preferred to a shorter one at full size. When nothing fits, the last candidate
// at the smallest size stays and m_overflow is set.
void Text::Fit(glm::vec2 size, float pixelsPerUnit) {
  FitKey key{m_text, m_shorterTexts, size, pixelsPerUnit, m_fontSize, m_minFontSize, m_bestFit, m_wrap, m_bold, m_richText};
  if (m_fitted && key == m_fitKey) return;
  m_fitKey = key;
  m_fitted = true;
  const float boxW = size.x * pixelsPerUnit, boxH = size.y * pixelsPerUnit;
  // 0 means no wrapping, so a very narrow box is given at least 1 pixel.
  const int wrap = m_wrap ? std::max(1, static_cast<int>(std::lround(boxW))) : 0;
  auto pixelsOf = [&](int fontSize) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit))); };
  // Half a pixel of slack for rounding; a single line may reach past a box cut to the letters'
  // height (the font's line includes room for accents and descenders).
  auto fits = [&](const std::string& text, int fontSize) {
    Extent e = Measure(text, pixelsOf(fontSize), wrap);
    if (e.brokeWord || static_cast<float>(e.width) > boxW + 0.5f) return false;
    const float lineHeight = static_cast<float>(pixelsOf(fontSize));
    // At 40 pixels the text may be up to 50 pixels high even in a box of 30; a box taller than
    // that sets the limit itself.
    return static_cast<float>(e.height) <= std::max(boxH + 0.5f, lineHeight * 1.25f);
  };
  const int largest = m_fontSize;
  // With best fit on, the smallest size is capped at the font size and is at least 1. With it off
  // both ends are equal, and a text that fails at that size gives way to the next candidate.
  const int smallest = m_bestFit ? std::max(1, std::min(m_minFontSize, m_fontSize)) : m_fontSize;
  std::vector<const std::string*> candidates{&m_text};
  for (const std::string& shorter : m_shorterTexts) candidates.push_back(&shorter);
  // Kept so that the counter and the warning mark the change into overflow, not each new fit of a
  // label that is still too long.
  const bool wasOverflowing = m_overflow;
  m_overflow = true;
  m_shownText = *candidates.back();
  m_shownSize = smallest;
  for (const std::string* candidate : candidates) {
    if (candidate->empty() || fits(*candidate, largest)) {
      m_shownText = *candidate, m_shownSize = largest, m_overflow = false;
      break;
    }
    if (smallest == largest || !fits(*candidate, smallest)) continue;
    // The largest size that fits, between the smallest (fits) and the largest (does not).
    int lo = smallest, hi = largest;
    // Relies on a text that fits at one size also fitting at smaller ones. From 14 and 30, with 20
    // as the largest size that fits, the middles are 22, 18, 20 and 21, and lo ends at 20.
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (fits(*candidate, mid) ? lo : hi) = mid;
    }
    m_shownText = *candidate, m_shownSize = lo, m_overflow = false;
    break;
  }
  if (m_overflow && !wasOverflowing) {
    Counters::Add("ui_text_overflows");
    Log::Warning("text: \"" + m_shownText + "\" does not fit its " + std::to_string(std::lround(size.x)) + " x " +
                     std::to_string(std::lround(size.y)) + " box at size " + std::to_string(m_shownSize),
                 &GetGameObject());
  }
}

// Draws the label into the list. Fit must run first because the rest works on the text and size it
// picks; the text then goes to the atlas or, where that cannot serve, to the label's own texture,
// which is redrawn when an input has changed.
void Text::BuildGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit) {
  Fit(placement.rect.size, pixelsPerUnit);
  const std::string& shown = m_shownText;
  int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_shownSize) * pixelsPerUnit)));
  int wrap = m_wrap ? std::max(1, static_cast<int>(std::lround(placement.rect.size.x * pixelsPerUnit))) : 0;
  if (!shown.empty() && !NeedsRaster(shown, pixelSize)) {
    // The whole-label picture is not needed while the atlas draws this text.
    m_texture.reset();
    m_rasterText.clear();
    // No real pixel size is -1, so a later return to the picture route rasterises again.
    m_rasterSize = -1;
    BuildAtlasGeometry(list, placement, tint, pixelsPerUnit, pixelSize, wrap);
    return;
  }
  if (shown != m_rasterText || pixelSize != m_rasterSize || wrap != m_rasterWrap || m_bold != m_rasterBold ||
      static_cast<int>(m_alignment) != m_rasterAlignment || m_richText != m_rasterRich)
    Rasterise(shown, pixelSize, wrap);
  if (!m_texture) return;
  // The texture's pixels back in canvas units, placed in the rectangle by the alignment.
  glm::vec2 size = glm::vec2(m_texture->Width(), m_texture->Height()) / pixelsPerUnit;
  glm::vec2 f = AnchorFraction(m_alignment);
  const Rect& rect = placement.rect;
  // The spare room is shared out by the alignment: text 120 wide, centred in a rectangle from -100
  // to 100, starts at -100 + 80 * 0.5 = -60. Text larger than the box has negative spare room and
  // hangs over the edges.
  glm::vec2 lo = rect.position + (rect.size - size) * f;
  // Whole pixels keep the glyphs sharp when the element is not turned or scaled.
  glm::vec2 screenLo = Apply(placement.toScreen, lo);
  glm::vec2 snapped = glm::round(screenLo);
  glm::vec2 shift = snapped - screenLo;
  // The shift is in pixels and is divided by the map's scale to return to canvas units: going from
  // 10.3 to 10 at scale 2 moves the text by -0.15. Maps with off-diagonal terms, as a slanted
  // element has, are left unsnapped.
  float sx = placement.toScreen[0][0], sy = placement.toScreen[1][1];
  if (sx != 0.0f && sy != 0.0f && placement.toScreen[0][1] == 0.0f && placement.toScreen[1][0] == 0.0f)
    lo += glm::vec2(shift.x / sx, shift.y / sy);
  UiMeshBuilder out(list, placement.toScreen, tint, m_texture);
  out.RectQuad(Rect{lo, size}, Rect{{0.0f, 0.0f}, {1.0f, 1.0f}});
}

void Text::BuildAtlasGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit,
                              int pixelSize, int wrap) {
  // The block holds letter positions in pixels, independent of colour and of where the element
  // lies, so moving or tinting a label reuses it.
  if (!m_atlas || !m_block || m_blockText != m_shownText || m_blockSize != pixelSize || m_blockWrap != wrap ||
      m_blockBold != m_bold || m_blockAlignment != static_cast<int>(m_alignment)) {
    m_atlas = AtlasFor(m_bold, pixelSize, &GetGameObject());
    if (!m_atlas) return;
    m_block = std::make_shared<TextBlock>(LayOutPlain(*m_atlas, m_shownText, wrap, AnchorFraction(m_alignment).x));
    m_blockText = m_shownText;
    m_blockSize = pixelSize;
    m_blockWrap = wrap;
    m_blockBold = m_bold;
    m_blockAlignment = static_cast<int>(m_alignment);
  }
  GlyphAtlas& atlas = *m_atlas;
  const TextBlock& block = *m_block;
  // The block in canvas units, placed in the rectangle by the alignment like a rasterised label.
  glm::vec2 size = glm::vec2(std::max(1, block.width), std::max(1, block.height)) / pixelsPerUnit;
  glm::vec2 f = AnchorFraction(m_alignment);
  const Rect& rect = placement.rect;
  glm::vec2 lo = rect.position + (rect.size - size) * f;
  glm::vec2 screenLo = Apply(placement.toScreen, lo);
  glm::vec2 shift = glm::round(screenLo) - screenLo;
  float sx = placement.toScreen[0][0], sy = placement.toScreen[1][1];
  if (sx != 0.0f && sy != 0.0f && placement.toScreen[0][1] == 0.0f && placement.toScreen[1][0] == 0.0f)
    lo += glm::vec2(shift.x / sx, shift.y / sy);
  // Render every letter first, so the texture handed to the draw list holds them all.
  for (const PlacedGlyph& placed : block.glyphs) atlas.Get(placed.letter);
  std::shared_ptr<const Texture> texture = atlas.GetTexture();
  const float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.AtlasHeight());
  // Pen and line positions count pixels downwards from the block's top, while canvas units run
  // upwards, so heights are subtracted from here: a top of 15 and a glyph 4 pixels down at 2
  // pixels per unit give 13.
  const float top = lo.y + size.y;
  UiMeshBuilder out(list, placement.toScreen, tint, texture);
  for (const PlacedGlyph& placed : block.glyphs) {
    const GlyphAtlas::Glyph& g = atlas.Get(placed.letter);
    if (g.w == 0) continue;
    const float x0 = lo.x + static_cast<float>(placed.penX + g.left) / pixelsPerUnit;
    const float y1 = top - static_cast<float>(placed.lineTop + g.top) / pixelsPerUnit;
    const glm::vec2 quad(static_cast<float>(g.w) / pixelsPerUnit, static_cast<float>(g.h) / pixelsPerUnit);
    // Atlas rows are counted from the top; the texture's v from the bottom.
    const Rect uv{{static_cast<float>(g.x) / aw, (ah - static_cast<float>(g.y + g.h)) / ah},
                  {static_cast<float>(g.w) / aw, static_cast<float>(g.h) / ah}};
    // With v counted from the bottom, a glyph 32 rows high at row 0 of a 512-row atlas covers v
    // from 0.9375 to 1.
    out.RectQuad(Rect{{x0, y1 - quad.y}, quad}, uv);
  }
}

}  // namespace Engine
