#include "platform/ui/text.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/reset_list.h"
#include "platform/ui/mesh_builder.h"

namespace Engine {

namespace {

struct FontCache {
  std::string folder = "/usr/share/fonts/truetype/dejavu";
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
  int rasterCount = 0;
  bool initFailed = false;
  std::string reported;  // the last font error written to the log, so it is written once

  ~FontCache() {
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
  }
};

FontCache& Fonts() {
  static FontCache s_fonts;
  static bool s_registered = [] {
    ResetList::Add([] { Fonts().rasterCount = 0; });
    return true;
  }();
  (void)s_registered;
  return s_fonts;
}

TTF_Font* FontFor(bool bold, int size, const Object* context) {
  FontCache& cache = Fonts();
  auto key = std::make_pair(bold, size);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (!cache.initFailed) Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError(), context);
    cache.initFailed = true;
    return nullptr;
  }
  std::string file = cache.folder + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (font == nullptr) {
    if (cache.reported != file) Log::Error("text: cannot open font " + file + ": " + TTF_GetError(), context);
    cache.reported = file;
    return nullptr;
  }
  cache.fonts[key] = font;
  return font;
}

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
}

void Text::Rasterise(int pixelSize, int wrapPixels) {
  m_rasterText = m_text;
  m_rasterSize = pixelSize;
  m_rasterWrap = wrapPixels;
  m_rasterBold = m_bold;
  m_rasterAlignment = static_cast<int>(m_alignment);
  if (m_text.empty()) {
    m_texture.reset();
    return;
  }
  TTF_Font* font = FontFor(m_bold, pixelSize, &GetGameObject());
  if (font == nullptr) {
    m_texture.reset();
    return;
  }
  float h = AnchorFraction(m_alignment).x;
  TTF_SetFontWrappedAlign(font, h < 0.25f ? TTF_WRAPPED_ALIGN_LEFT : h > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT
                                                                               : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, m_text.c_str(), white, static_cast<Uint32>(wrapPixels));
  ++Fonts().rasterCount;
  if (surface == nullptr) {
    m_texture.reset();
    Log::Error(std::string("text: cannot rasterise \"") + m_text + "\": " + TTF_GetError(), &GetGameObject());
    return;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (rgba == nullptr) {
    m_texture.reset();
    return;
  }
  // SDL's rows run top down; textures store the bottom row first.
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(rgba->h - 1 - y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  // The same texture takes the new pixels, so the renderer refreshes its upload in place.
  if (m_texture) {
    m_texture->SetPixels(rgba->w, rgba->h, std::move(pixels));
  } else {
    m_texture = Texture::FromRgba(rgba->w, rgba->h, std::move(pixels));
    m_texture->SetName("text \"" + m_text + "\"");
  }
  SDL_FreeSurface(rgba);
}

void Text::BuildGeometry(UiDrawList& list, const UiPlacement& placement, glm::vec4 tint, float pixelsPerUnit) {
  int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * pixelsPerUnit)));
  int wrap = m_wrap ? std::max(1, static_cast<int>(std::lround(placement.rect.size.x * pixelsPerUnit))) : 0;
  if (m_text != m_rasterText || pixelSize != m_rasterSize || wrap != m_rasterWrap || m_bold != m_rasterBold ||
      static_cast<int>(m_alignment) != m_rasterAlignment)
    Rasterise(pixelSize, wrap);
  if (!m_texture) return;
  // The texture's pixels back in canvas units, placed in the rectangle by the alignment.
  glm::vec2 size = glm::vec2(m_texture->Width(), m_texture->Height()) / pixelsPerUnit;
  glm::vec2 f = AnchorFraction(m_alignment);
  const Rect& rect = placement.rect;
  glm::vec2 lo = rect.position + (rect.size - size) * f;
  // Whole pixels keep the glyphs sharp when the element is not turned or scaled.
  glm::vec2 screenLo = Apply(placement.toScreen, lo);
  glm::vec2 snapped = glm::round(screenLo);
  glm::vec2 shift = snapped - screenLo;
  float sx = placement.toScreen[0][0], sy = placement.toScreen[1][1];
  if (sx != 0.0f && sy != 0.0f && placement.toScreen[0][1] == 0.0f && placement.toScreen[1][0] == 0.0f)
    lo += glm::vec2(shift.x / sx, shift.y / sy);
  UiMeshBuilder out(list, placement.toScreen, tint, m_texture);
  out.RectQuad(Rect{lo, size}, Rect{{0.0f, 0.0f}, {1.0f, 1.0f}});
}

}  // namespace Engine
