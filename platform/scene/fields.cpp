#include "platform/scene/fields.h"

#include "platform/scene/transform.h"

namespace Engine::detail {

void ThrowFieldType(const char* expected, const nlohmann::json& value) {
  std::string text = value.dump();
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  throw FieldError(std::string("expected ") + expected + ", found " + text);
}

float ReadFloat(const nlohmann::json& value) {
  if (!value.is_number()) ThrowFieldType("a number", value);
  return value.get<float>();
}

glm::quat ReadRotation(const nlohmann::json& value) {
  if (value.is_array() && value.size() == 3) return EulerToQuat(ReadVector<3>(value));
  if (value.is_array() && value.size() == 4) {
    glm::vec4 q = ReadVector<4>(value);
    return glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
  }
  ThrowFieldType("euler degrees [x, y, z] or a quaternion [x, y, z, w]", value);
}

Color ReadColor(const nlohmann::json& value) {
  if (value.is_string()) {
    std::string hex = value.get<std::string>();
    if (!hex.empty() && hex[0] == '#') hex = hex.substr(1);
    if (hex.size() != 6 && hex.size() != 8) ThrowFieldType("\"#RRGGBB\" or \"#RRGGBBAA\"", value);
    auto channel = [&](size_t i) {
      size_t used = 0;
      int v = std::stoi(hex.substr(i, 2), &used, 16);
      if (used != 2) ThrowFieldType("hexadecimal digits", value);
      return static_cast<float>(v) / 255.0f;
    };
    try {
      return Color{channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f};
    } catch (const std::invalid_argument&) {
      ThrowFieldType("hexadecimal digits", value);
    }
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    Color c;
    c.r = ReadFloat(value[0]);
    c.g = ReadFloat(value[1]);
    c.b = ReadFloat(value[2]);
    if (value.size() == 4) c.a = ReadFloat(value[3]);
    return c;
  }
  ThrowFieldType("a colour [r, g, b(, a)] or \"#RRGGBB\"", value);
}

Object* Remap(Object* original, const CloneMap& map) {
  if (original == nullptr) return nullptr;
  auto it = map.find(original);
  return it == map.end() ? original : it->second;
}

}  // namespace Engine::detail
