/*
 * Stores a material's colour and its texture offset and scale. Setters drop values for property
 * names other than the main texture, and getters answer those with neutral values, so a wrong name
 * raises no error.
 */
#include "platform/render/material.h"

namespace Engine {

Material::Material(std::string name, const glm::vec4& colour) : m_name(std::move(name)), m_colour(colour) {}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
  if (IsMain(property)) m_textureOffset = offset;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
  return IsMain(property) ? m_textureOffset : glm::vec2(0.0f);
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
  if (IsMain(property)) m_textureScale = scale;
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
  return IsMain(property) ? m_textureScale : glm::vec2(1.0f);
}

}  // namespace Engine
