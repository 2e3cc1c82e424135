/*
 * Builds RGBA8 images in memory from raw pixels, a colour, a stripe pattern or an image file, and
 * tracks their changes for the renderer. File loaders turn the rows over and pass the result to
 * FromRgba, whose constructor call checks the size through FitPixels. Changes to pixels, filter or
 * wrap raise m_version, which tells the renderer that its upload is stale. The GL name is not
 * deleted directly but queued when the texture is destroyed.
 */
#include "platform/render/texture.h"
#include "platform/scene/assert.h"

#include "platform/render/gpu_resources.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

// Clamping comes first, so out-of-range components saturate and do not wrap around; 0.5 becomes
// 127.5 and rounds to 128.
uint8_t ToByte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// `width` and `height` as the caller gave them; the texture is at least 1 x 1.
void FitPixels(int width, int height, std::vector<uint8_t>& rgba) {
  // No data (a text with no glyphs) is a white texel; any other size mismatch is the caller's.
  ENGINE_ASSERT(rgba.empty() || (width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4),
                std::to_string(rgba.size()) + " bytes for " + std::to_string(width) + " x " + std::to_string(height) +
                    " RGBA texels");
  // Data that passed the check already has this size. Empty data grows to opaque white: 0 x 3 with
  // no bytes becomes 1 x 3, which is 12 bytes of 255. If a replaced handler returns after a
  // mismatch, the data is cut or padded here to fit.
  rgba.resize(static_cast<size_t>(std::max(width, 1)) * std::max(height, 1) * 4, 255);
}

// Image files store the top row first; textures keep the bottom row first.
void FlipRows(int width, int height, std::vector<uint8_t>& rgba) {
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  // Swaps rows from the outside in. With an odd height the middle row stays put: of 5 rows, 0 and
  // 4 swap, then 1 and 3.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + y * stride;
    uint8_t* b = rgba.data() + (height - 1 - y) * stride;
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

Result<std::shared_ptr<Texture>> LoadBmp(const std::filesystem::path& file) {
  SDL_Surface* surface = SDL_LoadBMP(file.string().c_str());
  if (!surface) return Fail("cannot load texture " + file.string() + ": " + SDL_GetError());
  // This packed format lies in memory as R, G, B, A on a little-endian machine, the byte order the
  // texture stores.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return Fail("cannot convert texture " + file.string() + ": " + SDL_GetError());
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  // Copied row by row because a surface's pitch may be larger than its width times 4.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  // Read before the surface is freed, since both are still needed afterwards.
  const int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  FlipRows(w, h, pixels);
  auto texture = Texture::FromRgba(w, h, std::move(pixels));
  texture->SetName(file.filename().string());
  return texture;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_pixels(std::move(rgba)) {
  // Gets the sizes as passed in, not the clamped members, so the check judges what the caller
  // really gave.
  FitPixels(width, height, m_pixels);
}

// m_version and m_gpu keep their defaults on purpose: a copied GL name would be queued for
// deletion by both destructors.
Texture::Texture(const Texture& other)
    : m_width(other.m_width), m_height(other.m_height), m_pixels(other.m_pixels),
      m_filter(other.m_filter), m_wrap(other.m_wrap), m_name(other.m_name) {}

// A GL name means nothing without its context, so both are queued together; the last owner may let
// go while that context is not current.
Texture::~Texture() { Gpu::QueueDelete(m_gpu.context, Gpu::NameKind::TEXTURE, m_gpu.name); }

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, std::vector<uint8_t> rgba) {
  return std::make_shared<Texture>(width, height, std::move(rgba));
}

std::shared_ptr<Texture> Texture::Solid(const glm::vec4& colour) {
  return FromRgba(1, 1, {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)});
}

std::shared_ptr<Texture> Texture::Stripes(int size, int stripes, const glm::vec4& a, const glm::vec4& b) {
  size = std::max(size, 2);
  // At most one band per row, so no band comes out empty.
  stripes = std::clamp(stripes, 1, size);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  // With size 64 and 8 stripes, row 7 gives 7 * 8 / 64 = 0 and colour a, while row 8 gives 1 and
  // colour b.
  for (int y = 0; y < size; ++y) {
    // Bands of equal height; an even count keeps the pattern seamless when it repeats.
    const glm::vec4& c = ((y * stripes / size) % 2 == 0) ? a : b;
    for (int x = 0; x < size; ++x) {
      uint8_t* p = pixels.data() + (static_cast<size_t>(y) * size + x) * 4;
      p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a);
    }
  }
  auto texture = FromRgba(size, size, std::move(pixels));
  texture->SetName("stripes");
  return texture;
}

Result<std::shared_ptr<Texture>> Texture::Load(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload does not throw; a directory or an unreadable path ends in the same
  // failure as a missing file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    return Fail("cannot load texture " + file.string() + ": no such file");
  }
  std::string ext = file.extension().string();
  // Lower-cased so that ".BMP" also takes the SDL path. The unsigned char parameter matters, as
  // tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".bmp") return LoadBmp(file);

  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image return four channels whatever the file holds; `channels` receives
  // the file's own count and is not used.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    return Fail("cannot load texture " + file.string() + ": " + stbi_failure_reason());
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  FlipRows(w, h, pixels);
  auto texture = FromRgba(w, h, std::move(pixels));
  texture->SetName(file.filename().string());
  return texture;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
  m_pixels = std::move(rgba);
  FitPixels(width, height, m_pixels);
  ++m_version;
}

// Counts as a change although the pixels stay the same, so the renderer notices the new sampling
// state.
void Texture::SetFilter(Filter filter) {
  m_filter = filter;
  ++m_version;
}

void Texture::SetWrap(Wrap wrap) {
  m_wrap = wrap;
  ++m_version;
}

}  // namespace Engine
