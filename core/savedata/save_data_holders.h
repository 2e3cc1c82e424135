#pragma once
/// Conversions between save data values and C++ values, for the list and map holders.

#include <cstdint>
#include <string>

#include "core/utils/json_value.h"

namespace PlumekCore::SaveData {

/// ToJson gives the stored form of a value; FromJson reads it back, false when the stored value
/// is of another kind. Defined for int32_t, int64_t, float, bool and std::string. There is no
/// double: the reader types every number with a "." as a 32-bit float, so a double would come
/// back rounded (0.1 as 0.10000000149); a list or map of doubles does not compile.
template <class T>
struct JsonConvert;

template <>
struct JsonConvert<std::int32_t> {
  static Utils::JsonValue ToJson(std::int32_t v) { return v; }
  static bool FromJson(const Utils::JsonValue& j, std::int32_t& out) {
    if (const auto* v = j.GetIf<std::int32_t>()) return out = *v, true;
    return false;
  }
};

template <>
struct JsonConvert<std::int64_t> {
  static Utils::JsonValue ToJson(std::int64_t v) { return v; }
  static bool FromJson(const Utils::JsonValue& j, std::int64_t& out) {
    if (const auto* v = j.GetIf<std::int64_t>()) return out = *v, true;
    if (const auto* v = j.GetIf<std::int32_t>()) return out = *v, true;  // small values read as 32-bit
    return false;
  }
};

template <>
struct JsonConvert<float> {
  static Utils::JsonValue ToJson(float v) { return v; }
  static bool FromJson(const Utils::JsonValue& j, float& out) {
    double d;
    if (!j.ToDouble(d)) return false;
    out = static_cast<float>(d);
    return true;
  }
};

template <>
struct JsonConvert<bool> {
  static Utils::JsonValue ToJson(bool v) { return Utils::JsonValue(v); }
  static bool FromJson(const Utils::JsonValue& j, bool& out) {
    if (const auto* v = j.GetIf<bool>()) return out = *v, true;
    return false;
  }
};

template <>
struct JsonConvert<std::string> {
  static Utils::JsonValue ToJson(const std::string& v) { return v; }
  static bool FromJson(const Utils::JsonValue& j, std::string& out) {
    if (const auto* v = j.GetIf<std::string>()) return out = *v, true;
    return false;
  }
};

}  // namespace PlumekCore::SaveData
