/*
 * Evaluates keyframe curves and reads them from JSON. Key times must be strictly increasing: the
 * constructor sorts and drops duplicates, AddKey refuses them and the parser reports them as
 * errors. Evaluate needs this order for its binary search and for dividing by a segment's
 * duration; times outside the keys go through WrapTime first. Parsing takes two passes, because a
 * tangent left out of the file may depend on both neighbouring keys.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/animation/animation_json.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // The stable sort keeps keys of equal time in the order given, so the loop below retains the
  // first: (1, 5), (0, 2), (1, 7) become (0, 2), (1, 5).
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  for (const Keyframe& key : keys)
    if (m_keys.empty() || m_keys.back().time != key.time) m_keys.push_back(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero; the slope is then 0, and the constructor keeps only the key
  // with value v0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(Keyframe key) {
  // The lower bound is the first key not earlier than the new one, so it is both the place to
  // insert and the only place where a key of the same time can sit.
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != m_keys.end() && it->time == key.time) return -1;
  it = m_keys.insert(it, key);
  return static_cast<int>(it - m_keys.begin());
}

// Needs at least one key. Evaluate calls it only for times outside the keyed span.
float AnimationCurve::WrapTime(float time) const {
  float first = m_keys.front().time;
  float last = m_keys.back().time;
  float span = last - first;
  if (span <= 0.0f) return first;
  WrapMode mode = time < first ? m_preWrap : m_postWrap;
  switch (mode) {
    case WrapMode::CLAMP:
      return std::clamp(time, first, last);
    case WrapMode::LOOP: {
      float u = std::fmod(time - first, span);
      // The remainder has the sign of the time offset. With keys from 0 to 2, time -0.5 gives -0.5
      // and, after adding the span, 1.5.
      if (u < 0.0f) u += span;
      return first + u;
    }
    case WrapMode::PING_PONG: {
      // One period is there and back, twice the span, and its second half is mirrored: with keys
      // from 0 to 2, time 3 maps to 4 - 3 = 1.
      float u = std::fmod(time - first, 2.0f * span);
      if (u < 0.0f) u += 2.0f * span;
      return first + (u > span ? 2.0f * span - u : u);
    }
  }
  return time;
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (m_keys.size() == 1) return m_keys.front().value;
  // The end times themselves are not wrapped: LOOP would map the last key's time to the first key,
  // and the curve would show its start value there.
  if (time < m_keys.front().time || time > m_keys.back().time) time = WrapTime(time);
  if (time >= m_keys.back().time) return m_keys.back().value;
  // First key strictly after `time`; the segment starts one before it.
  auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == m_keys.begin()) return m_keys.front().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  // One infinite tangent on either side is enough to make the segment a step. In the formula below
  // it would give infinity or not-a-number.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float dt = b.time - a.time;
  float s = (time - a.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite weights for s from 0 to 1. The tangents are slopes per time unit, so they are scaled
  // by dt. Flat keys (0, 0) and (2, 4) at time 0.5 give s = 0.25, h01 = 0.15625 and the value
  // 0.625.
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// --- files -------------------------------------------------------------------------------------

namespace {

using namespace AnimationJson;

WrapMode ParseWrap(const nlohmann::json& value, const std::string& path) {
  std::string name = String(value, path);
  if (name == "clamp") return WrapMode::CLAMP;
  if (name == "loop") return WrapMode::LOOP;
  if (name == "pingPong") return WrapMode::PING_PONG;
  Fail(path, "expected \"clamp\", \"loop\" or \"pingPong\", found \"" + name + "\"");
}

enum class TangentMode { LINEAR, FLAT, CONSTANT };

// The flags tell a tangent written as 0 from one left out, which the curve's tangent mode must
// fill in.
struct ParsedKey {
  Keyframe key;
  bool hasIn = false;
  bool hasOut = false;
};

ParsedKey ParseKey(const nlohmann::json& value, const std::string& path) {
  ParsedKey parsed;
  if (value.is_array()) {
    if (value.size() != 2 && value.size() != 4)
      Fail(path, "expected [time, value] or [time, value, inTangent, outTangent]");
    parsed.key.time = Float(value[0], Index(path, 0));
    parsed.key.value = Float(value[1], Index(path, 1));
    if (value.size() == 4) {
      parsed.key.inTangent = Float(value[2], Index(path, 2));
      parsed.key.outTangent = Float(value[3], Index(path, 3));
      parsed.hasIn = parsed.hasOut = true;
    }
    return parsed;
  }
  ExpectObject(value, path, {"time", "value", "inTangent", "outTangent"});
  parsed.key.time = Float(Required(value, "time", path), Join(path, "time"));
  parsed.key.value = Float(Required(value, "value", path), Join(path, "value"));
  // Unlike the array form, an object may give just one of the two tangents.
  parsed.hasIn = value.contains("inTangent");
  parsed.hasOut = value.contains("outTangent");
  parsed.key.inTangent = FloatOr(value, "inTangent", path, 0.0f);
  parsed.key.outTangent = FloatOr(value, "outTangent", path, 0.0f);
  return parsed;
}

}  // namespace

AnimationCurve ParseAnimationCurve(const nlohmann::json& value, const std::string& path) {
  ExpectObject(value, path, {"keys", "tangents", "preWrapMode", "postWrapMode"});
  TangentMode mode = TangentMode::LINEAR;
  if (value.contains("tangents")) {
    std::string p = Join(path, "tangents");
    std::string name = String(value["tangents"], p);
    if (name == "linear") mode = TangentMode::LINEAR;
    else if (name == "flat") mode = TangentMode::FLAT;
    else if (name == "constant") mode = TangentMode::CONSTANT;
    else Fail(p, "expected \"linear\", \"flat\" or \"constant\", found \"" + name + "\"");
  }

  const nlohmann::json& keys = Required(value, "keys", path);
  std::string keysPath = Join(path, "keys");
  ExpectArray(keys, keysPath);
  std::vector<ParsedKey> parsed;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string keyPath = Index(keysPath, i);
    ParsedKey key = ParseKey(keys[i], keyPath);
    // Equal times are refused as well, which also keeps the slope below from dividing by zero.
    if (!parsed.empty() && key.key.time <= parsed.back().key.time)
      Fail(Join(keyPath, "time"), "keys must be in increasing time order");
    parsed.push_back(key);
  }

  std::vector<Keyframe> frames;
  for (size_t i = 0; i < parsed.size(); ++i) {
    Keyframe k = parsed[i].key;
    float in = 0.0f;
    float out = 0.0f;
    if (mode == TangentMode::CONSTANT) {
      in = out = std::numeric_limits<float>::infinity();
    } else if (mode == TangentMode::LINEAR) {
      auto slope = [&](size_t a, size_t b) {
        return (parsed[b].key.value - parsed[a].key.value) / (parsed[b].key.time - parsed[a].key.time);
      };
      // An inner key can get two different slopes, which makes a corner: for [0, 0], [1, 2], [3,
      // 2] the middle key arrives with 2 and leaves with 0. A lone key keeps 0 for both.
      if (i > 0) in = slope(i - 1, i);
      if (i + 1 < parsed.size()) out = slope(i, i + 1);
      // The outer tangent of an end key matters only when the curve wraps; continue the line.
      if (i == 0 && parsed.size() > 1) in = out;
      if (i + 1 == parsed.size() && parsed.size() > 1) out = in;
    }
    // Tangents from the file win over the mode. In "constant" mode a segment stays a step unless
    // the tangents on both its sides are given.
    if (!parsed[i].hasIn) k.inTangent = in;
    if (!parsed[i].hasOut) k.outTangent = out;
    frames.push_back(k);
  }

  AnimationCurve curve(std::move(frames));
  if (value.contains("preWrapMode")) curve.SetPreWrapMode(ParseWrap(value["preWrapMode"], Join(path, "preWrapMode")));
  if (value.contains("postWrapMode")) curve.SetPostWrapMode(ParseWrap(value["postWrapMode"], Join(path, "postWrapMode")));
  return curve;
}

}  // namespace Engine
