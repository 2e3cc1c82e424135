#pragma once
/// Easing curves: keyframes (time, value, in and out tangents) joined by cubic Hermite segments,
/// with a wrap mode before the first key and after the last.
///
///   auto ease = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
///   float blend = ease.Evaluate(0.25f);          // 0.15625
///
/// In files a curve is an object:
///   {"keys": [[0, 0], [1, 1, 0, 0], {"time": 2, "value": 0.5, "inTangent": 0}],
///    "tangents": "linear", "preWrapMode": "clamp", "postWrapMode": "pingPong"}
/// A key is [time, value], [time, value, inTangent, outTangent] or an object with those names.
/// Tangents a key leaves out come from "tangents": "linear" (slope towards the neighbouring key,
/// the default), "flat" (0) or "constant" (the value holds until the next key).

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/fields.h"

namespace Engine {

/// How a curve continues outside its first and last key.
enum class WrapMode {
  CLAMP,      ///< Holds the end key's value.
  LOOP,       ///< Repeats the keyed span.
  PING_PONG,  ///< Repeats the keyed span, every other repetition backwards.
};

/// One key of a curve. Tangents are value units per time unit; an infinite tangent makes the
/// segment on that side a step (the earlier key's value holds until the later key).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   ///< Slope arriving at the key.
  float outTangent = 0.0f;  ///< Slope leaving the key.
};

class AnimationCurve {
public:
  AnimationCurve() = default;
  /// A curve through `keys` (sorted by time here; of keys at the same time the first is kept).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// An S-curve from (t0, v0) to (t1, v1) with flat tangents at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// A flat line of `value` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  /// The value at `time`; 0 with no key, the key's value with one.
  float Evaluate(float time) const;

  /// Inserts a key in time order; returns its index, or -1 when a key already sits at that time.
  int AddKey(Keyframe key);
  /// The keys in time order.
  const std::vector<Keyframe>& Keys() const { return m_keys; }
  size_t KeyCount() const { return m_keys.size(); }
  /// Time of the last key (0 without keys).
  float EndTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

  /// Wrap before the first key and after the last (both CLAMP by default).
  WrapMode PreWrapMode() const { return m_preWrap; }
  WrapMode PostWrapMode() const { return m_postWrap; }
  void SetPreWrapMode(WrapMode mode) { m_preWrap = mode; }
  void SetPostWrapMode(WrapMode mode) { m_postWrap = mode; }

private:
  float WrapTime(float time) const;

  std::vector<Keyframe> m_keys;
  WrapMode m_preWrap = WrapMode::CLAMP;
  WrapMode m_postWrap = WrapMode::CLAMP;
};

/// Reads a curve in the file form above; throws FieldError naming the path of the bad value
/// inside `path` ("curves[0].curve.keys[2].time: expected a number, found \"x\"").
AnimationCurve ParseAnimationCurve(const nlohmann::json& value, const std::string& path = {});

/// Curves as designer fields of components (pattern movements, widgets).
template <>
struct FieldTraits<AnimationCurve> {
  static void Copy(AnimationCurve& dst, const AnimationCurve& src, const CloneMap&) { dst = src; }
  static void Load(AnimationCurve& dst, const nlohmann::json& value, FieldLoadContext&) {
    dst = ParseAnimationCurve(value);
  }
};

}  // namespace Engine
