#pragma once
/// A named surface: colour, optional texture with offset and scale, and how it is lit.
///
///   auto belt = std::make_shared<Engine::Material>("Belt");
///   belt->SetTexture(Engine::Texture::Stripes(64, 8, dark, light));
///   belt->SetTextureOffset("_MainTex", {0.0f, position});   // scrolls the stripes
///
/// Materials are shared by the renderers that draw with them: a change shows on all of them.
/// Objects sharing one mesh and one material are drawn together in one instanced call.

#include "platform/render/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Material {
public:
  /// Name of the main texture property, the one the shaders sample.
  static constexpr std::string_view MAIN_TEXTURE = "_MainTex";

  explicit Material(std::string name = "Default", const glm::vec4& colour = glm::vec4(1.0f));

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  /// Base colour (components 0..1), multiplied with the texture and the per-object colour.
  const glm::vec4& Colour() const { return m_colour; }
  void SetColour(const glm::vec4& colour) { m_colour = colour; }

  /// Main texture; none samples as white.
  const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { m_texture = std::move(texture); }

  /// Texture coordinates are uv * scale + offset. Only "_MainTex" (or an empty name) exists;
  /// other property names are ignored and read back as offset 0, scale 1.
  void SetTextureOffset(std::string_view property, const glm::vec2& offset);
  glm::vec2 GetTextureOffset(std::string_view property = MAIN_TEXTURE) const;
  void SetTextureScale(std::string_view property, const glm::vec2& scale);
  glm::vec2 GetTextureScale(std::string_view property = MAIN_TEXTURE) const;

  /// Unlit: drawn in its plain colour, no light (markers, effects, UI-like objects).
  bool Unlit() const { return m_unlit; }
  void SetUnlit(bool unlit) { m_unlit = unlit; }
  /// Transparent: blended over the opaque scene using the colour's alpha, without depth writes.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool transparent) { m_transparent = transparent; }
  /// Double-sided: back faces are drawn too (planes seen from below, ribbons).
  bool DoubleSided() const { return m_doubleSided; }
  void SetDoubleSided(bool doubleSided) { m_doubleSided = doubleSided; }

private:
  static bool IsMain(std::string_view property) { return property.empty() || property == MAIN_TEXTURE; }

  std::string m_name;
  glm::vec4 m_colour;
  std::shared_ptr<Texture> m_texture;
  glm::vec2 m_textureOffset{0.0f};
  glm::vec2 m_textureScale{1.0f};
  bool m_unlit = false;
  bool m_transparent = false;
  bool m_doubleSided = false;
};

}  // namespace Engine
