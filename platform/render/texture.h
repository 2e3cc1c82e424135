#pragma once
/// An RGBA8 image that materials and the 2D overlay sample from.
///
///   auto stripes = Engine::Texture::Stripes(64, 8, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 1});
///   Engine::Result<std::shared_ptr<Engine::Texture>> loaded = Engine::Texture::Load("assets/Textures/belt.png");
///   if (!loaded) Engine::Log::Error(loaded.Error());   // names the file
///
/// The pixels live in memory; the renderer uploads them on first use and again after SetPixels.
/// Rows are stored bottom row first, as GL samples them (v = 0 at the bottom).

#include "platform/scene/result.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Texture;

class Texture {
public:
  /// Sampling between texels.
  enum class Filter : uint8_t { LINEAR, NEAREST };
  /// Sampling outside 0..1.
  enum class Wrap : uint8_t { REPEAT, CLAMP };

  /// A texture of width x height texels (at least 1 x 1), RGBA8, bottom row first. Pixel data of
  /// another size than width x height x 4 bytes fails an ENGINE_ASSERT (no data: opaque white).
  Texture(int width, int height, std::vector<uint8_t> rgba);
  ~Texture();
  Texture(const Texture& other);             ///< Copies the pixels; the copy uploads on its own.
  Texture& operator=(const Texture&) = delete;

  /// Shared texture from RGBA8 pixels (bottom row first).
  static std::shared_ptr<Texture> FromRgba(int width, int height, std::vector<uint8_t> rgba);
  /// A 1 x 1 texture of one colour (components 0..1).
  static std::shared_ptr<Texture> Solid(const glm::vec4& colour);
  /// Horizontal stripes along v: `size` x `size` texels in `stripes` bands alternating two
  /// colours; repeats seamlessly, so scrolling its v offset reads as a moving belt.
  static std::shared_ptr<Texture> Stripes(int size, int stripes, const glm::vec4& a, const glm::vec4& b);
  /// Loads a PNG or BMP file (anything SDL or stb_image reads). Fails with the path and reason.
  static Result<std::shared_ptr<Texture>> Load(const std::filesystem::path& file);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const std::vector<uint8_t>& Pixels() const { return m_pixels; }
  /// Replaces the pixels (and size); the renderer uploads them again before the next draw.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  Filter GetFilter() const { return m_filter; }
  void SetFilter(Filter filter);
  Wrap GetWrap() const { return m_wrap; }
  void SetWrap(Wrap wrap);

  /// Name used in error lines and debugging; the file name for loaded textures.
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  /// Bumped by every change; the renderer re-uploads when it differs from what it uploaded.
  uint64_t Version() const { return m_version; }

  /// GL state of the upload, kept by the renderer (context id 0: not uploaded).
  struct GpuState {
    uint64_t context = 0;
    uint32_t name = 0;
    uint64_t version = 0;
  };
  GpuState& Gpu() const { return m_gpu; }

private:
  int m_width = 1;
  int m_height = 1;
  std::vector<uint8_t> m_pixels;
  Filter m_filter = Filter::LINEAR;
  Wrap m_wrap = Wrap::REPEAT;
  std::string m_name;
  uint64_t m_version = 1;
  mutable GpuState m_gpu;
};

}  // namespace Engine
