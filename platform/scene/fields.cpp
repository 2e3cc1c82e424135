/*
 * Turns JSON values into the plain C++ values that designer fields hold, on behalf of the
 * FieldTraits templates. A reader checks the kind of value, then its range or shape where that
 * matters, and reports a bad one by throwing FieldError; the struct and vector loaders catch that
 * error and put the field name or element index in front. Small readers feed larger ones: a
 * rotation passes through ReadVector, ReadFloats, ReadFloat and ReadDouble. Remap serves the
 * copying side instead, and no state is kept between calls.
 */
#include "platform/scene/fields.h"

#include "platform/scene/transform.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace Engine::detail {

void ThrowFieldType(const char* expected, const nlohmann::json& value) {
  std::string text = value.dump();
  // 57 characters plus the three dots keep the quoted value within 60, so a large array or object
  // cannot flood the message.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  throw FieldError(std::string("expected ") + expected + ", found " + text);
}

float ReadFloat(const nlohmann::json& value) {
  const double number = ReadDouble(value);
  // Tested before the cast, because converting a double beyond the float range is undefined
  // behaviour: 1e39 is a finite double but stops here.
  if (std::fabs(number) > std::numeric_limits<float>::max())
    throw FieldError(value.dump() + " is beyond the float range (about 3.4e38)");
  return static_cast<float>(number);
}

double ReadDouble(const nlohmann::json& value) {
  if (!value.is_number()) ThrowFieldType("a number", value);
  const double number = value.get<double>();
  // ReadFloat depends on this test, since a NaN compares false with its limit and would pass.
  if (!std::isfinite(number)) throw FieldError(value.dump() + " is not a finite number");
  return number;
}

int64_t ReadInteger(const nlohmann::json& value, int64_t min, int64_t max, const char* type) {
  if (!value.is_number_integer()) ThrowFieldType("an integer", value);
  // The parser stores non-negative integers as unsigned, so these are compared as uint64_t; read
  // as int64_t, a number above its maximum would turn negative. That branch skips min, which is
  // zero or less for the limits ReadIntegral passes. For an 8-bit field, 300 fails against 127 and
  // -129 fails against -128.
  const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(max)
                                               : value.get<int64_t>() >= min && value.get<int64_t>() <= max;
  if (!fits)
    throw FieldError(value.dump() + " does not fit in " + type + " (" + std::to_string(min) + ".." + std::to_string(max) + ")");
  return value.get<int64_t>();
}

uint64_t ReadUnsigned(const nlohmann::json& value, uint64_t max, const char* type) {
  // A number written with a fraction, even 3.0, is stored as floating point and refused here.
  if (!value.is_number_integer()) ThrowFieldType("an integer", value);
  // The sign is tested before the cast, otherwise -1 would become the largest uint64_t and fit a
  // 64-bit field.
  const bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= max : value.get<int64_t>() >= 0 && static_cast<uint64_t>(value.get<int64_t>()) <= max;
  if (!fits) throw FieldError(value.dump() + " does not fit in " + type + " (0.." + std::to_string(max) + ")");
  return value.get<uint64_t>();
}

bool ReadBool(const nlohmann::json& value) {
  if (!value.is_boolean()) ThrowFieldType("true or false", value);
  return value.get<bool>();
}

bool IsString(const nlohmann::json& value) { return value.is_string(); }

std::string ReadString(const nlohmann::json& value) {
  if (!value.is_string()) ThrowFieldType("a string", value);
  return value.get<std::string>();
}


void ReadFloats(const nlohmann::json& value, float* out, int count) {
  // The exact size keeps the loop inside both the array and the caller's buffer, which must hold
  // count floats.
  if (!value.is_array() || value.size() != static_cast<size_t>(count))
    ThrowFieldType("an array of numbers of the vector's size", value);
  for (int i = 0; i < count; ++i) out[i] = ReadFloat(value[static_cast<size_t>(i)]);
}

size_t ArraySize(const nlohmann::json& value) {
  if (!value.is_array()) ThrowFieldType("an array", value);
  return value.size();
}

// Does no checking of its own: the index must be below what ArraySize returned for the same value.
const nlohmann::json& ArrayElement(const nlohmann::json& array, size_t index) { return array[index]; }

void ForEachMember(const nlohmann::json& value,
                   const std::function<void(const std::string& key, const nlohmann::json& member)>& visit) {
  if (!value.is_object()) ThrowFieldType("an object", value);
  // An exception from visit ends the walk, so members visited earlier stay loaded; members absent
  // from the object leave their fields untouched.
  for (auto it = value.begin(); it != value.end(); ++it) visit(it.key(), it.value());
}

std::optional<std::string> ReadResourcePath(const nlohmann::json& value) {
  // Null is a valid "no asset": the shared_ptr loader resets its field on nullopt instead of
  // failing.
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) ThrowFieldType("a resource path", value);
  return value.get<std::string>();
}

GameObject* ReadReference(const nlohmann::json& value, FieldLoadContext& context) {
  if (value.is_null()) return nullptr;
  if (!value.is_object()) ThrowFieldType("null, {\"ref\": id} or {\"template\": path}", value);
  // Tested first, so an object holding both keys is taken as a template. Whatever lacks "template"
  // goes whole to ResolveObject, which has to judge the id.
  if (value.contains("template")) {
    if (!value["template"].is_string()) ThrowFieldType("a template path", value);
    return context.ResolveTemplate(value["template"].get<std::string>());
  }
  return context.ResolveObject(value);
}

void ThrowEnumValue(int64_t value, const std::string& allowed) {
  throw FieldError(std::to_string(value) + " is not one of the enumeration's values (" + allowed + ")");
}

void ThrowEnumName(const std::string& name, const std::string& allowed) {
  throw FieldError("\"" + name + "\" names none of the enumeration's values (" + allowed + ")");
}

glm::quat ReadRotation(const nlohmann::json& value) {
  if (value.is_array() && value.size() == 3) return EulerToQuat(ReadVector<3>(value));
  if (value.is_array() && value.size() == 4) {
    glm::vec4 q = ReadVector<4>(value);
    // Normalising a zero quaternion gives NaNs that would spread through every transform below.
    if (glm::dot(q, q) < 1e-12f) throw FieldError("a zero quaternion is no rotation");
    // Files put w last but this constructor takes it first. Scaling to unit length lets a file
    // give any non-zero length: [0, 0, 0, 2] becomes the identity.
    return glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
  }
  ThrowFieldType("euler degrees [x, y, z] or a quaternion [x, y, z, w]", value);
}

Color ReadColor(const nlohmann::json& value) {
  if (value.is_string()) {
    std::string hex = value.get<std::string>();
    if (!hex.empty() && hex[0] == '#') hex = hex.substr(1);
    // Checked before any channel is cut out, so each substr below finds its two characters.
    if (hex.size() != 6 && hex.size() != 8) ThrowFieldType("\"#RRGGBB\" or \"#RRGGBBAA\"", value);
    auto channel = [&](size_t i) {
      size_t used = 0;
      int v = std::stoi(hex.substr(i, 2), &used, 16);
      // std::stoi stops quietly at the first character it cannot use: "1G" yields 1 with used ==
      // 1, and is refused here.
      if (used != 2) ThrowFieldType("hexadecimal digits", value);
      return static_cast<float>(v) / 255.0f;
    };
    // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 for want of a fourth
    // pair. std::invalid_argument, thrown when no digit can be read, is turned into FieldError
    // because the enclosing loaders add their context to that type alone.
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
    // With three elements, alpha keeps Color's default of 1, which is opaque.
    if (value.size() == 4) c.a = ReadFloat(value[3]);
    return c;
  }
  ThrowFieldType("a colour [r, g, b(, a)] or \"#RRGGBB\"", value);
}

Object* Remap(Object* original, const CloneMap& map) {
  if (original == nullptr) return nullptr;
  auto it = map.find(original);
  // A miss returns the original, so a copy must be in the map before references to its original
  // are copied. The Ref copier casts the result back to the field's type, so each original must be
  // paired with a copy of that same type.
  return it == map.end() ? original : it->second;
}

}  // namespace Engine::detail
