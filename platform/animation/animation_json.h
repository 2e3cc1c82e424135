#pragma once
/// Readers for the animation files' JSON values. Each takes the value and its path inside the
/// file ("states[1].clip") and throws FieldError naming that path when the value does not fit.

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/fields.h"

namespace Engine::AnimationJson {

/// Throws FieldError "<path>: <problem>" (just the problem at the top level).
[[noreturn]] void Fail(const std::string& path, const std::string& problem);
/// "<path>.<key>", or the key alone at the top level.
std::string Join(const std::string& path, const std::string& key);
/// "<path>[<index>]".
std::string Index(const std::string& path, size_t index);

/// Throws unless `value` is an object whose keys are all among `allowed` (catches misspellings).
void ExpectObject(const nlohmann::json& value, const std::string& path, std::initializer_list<const char*> allowed);
/// Throws unless `value` is an array.
void ExpectArray(const nlohmann::json& value, const std::string& path);

/// A required member of an object; throws "<path>.<key>: missing" when absent.
const nlohmann::json& Required(const nlohmann::json& object, const char* key, const std::string& path);

float Float(const nlohmann::json& value, const std::string& path);
bool Bool(const nlohmann::json& value, const std::string& path);
std::string String(const nlohmann::json& value, const std::string& path);

/// Optional members: the default when the key is absent, else the value read as above.
float FloatOr(const nlohmann::json& object, const char* key, const std::string& path, float fallback);
bool BoolOr(const nlohmann::json& object, const char* key, const std::string& path, bool fallback);
std::string StringOr(const nlohmann::json& object, const char* key, const std::string& path, std::string fallback);

}  // namespace Engine::AnimationJson
