/*
 * Turns JSON values into plain C++ values and sends a mismatch through Fail, so the first problem
 * ends the read with an exception. Callers extend the path with Join and Index as they descend
 * into the document. The Or readers only look a key up and pass a present value to the strict
 * reader of the same type. Nothing is remembered between calls.
 */
#include "platform/animation/animation_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine::AnimationJson {

namespace {
std::string Shown(const nlohmann::json& value) {
  std::string text = value.dump();
  // A dump of exactly 60 bytes stays whole; one of 61 is cut to 57 plus three dots, so the excerpt
  // never exceeds 60.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}
[[noreturn]] void Expected(const std::string& path, const char* what, const nlohmann::json& value) {
  Fail(path, std::string("expected ") + what + ", found " + Shown(value));
}
}  // namespace

void Fail(const std::string& path, const std::string& problem) {
  throw FieldError(path.empty() ? problem : path + ": " + problem);
}

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

std::string Index(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

void ExpectObject(const nlohmann::json& value, const std::string& path, std::initializer_list<const char*> allowed) {
  if (!value.is_object()) Expected(path, "an object", value);
  for (auto it = value.begin(); it != value.end(); ++it) {
    bool known = false;
    for (const char* key : allowed) known = known || it.key() == key;
    if (!known) Fail(Join(path, it.key()), "unknown field");
  }
}

void ExpectArray(const nlohmann::json& value, const std::string& path) {
  if (!value.is_array()) Expected(path, "an array", value);
}

const nlohmann::json& Required(const nlohmann::json& object, const char* key, const std::string& path) {
  // On a value that is not an object, find returns end, so that case is also reported as missing.
  // The returned reference points into `object` and lives no longer than it.
  auto it = object.find(key);
  if (it == object.end()) Fail(Join(path, key), "missing");
  return *it;
}

float Float(const nlohmann::json& value, const std::string& path) {
  if (!value.is_number()) Expected(path, "a number", value);
  float f = value.get<float>();
  // Checked after narrowing: 1e39 is a valid JSON number but is too large for a float and becomes
  // infinity.
  if (!std::isfinite(f)) Expected(path, "a finite number", value);
  return f;
}

bool Bool(const nlohmann::json& value, const std::string& path) {
  if (!value.is_boolean()) Expected(path, "true or false", value);
  return value.get<bool>();
}

std::string String(const nlohmann::json& value, const std::string& path) {
  if (!value.is_string()) Expected(path, "a string", value);
  return value.get<std::string>();
}

float FloatOr(const nlohmann::json& object, const char* key, const std::string& path, float fallback) {
  auto it = object.find(key);
  // Only an absent key gives the fallback. An explicit null is present, so it reaches Float and
  // throws.
  return it == object.end() ? fallback : Float(*it, Join(path, key));
}

bool BoolOr(const nlohmann::json& object, const char* key, const std::string& path, bool fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : Bool(*it, Join(path, key));
}

std::string StringOr(const nlohmann::json& object, const char* key, const std::string& path, std::string fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : String(*it, Join(path, key));
}

}  // namespace Engine::AnimationJson
