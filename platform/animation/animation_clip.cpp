/*
 * Builds animation clips from JSON and writes their pose into a tree of scene objects. A load goes
 * from the cache through the file reader to the parser, which fills the clip through AddCurve and
 * AddEvent. These two keep the curves grouped by path and the events sorted by time; Sample relies
 * on the grouping and Length on the sorting. Errors in fields travel as FieldError exceptions up
 * to ParseAnimationClip, which turns them into failed results. Sampling writes poses only and
 * calls no event.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/animation/animation_json.h"
#include "platform/assets/assets.h"
#include "platform/scene/game_object.h"

namespace Engine {

namespace {
struct PropertyName {
  AnimatedProperty property;
  const char* name;
};
// Both name lookups search this table, so a property without a row here would be named "?" and be
// rejected when a file uses it.
constexpr PropertyName PROPERTY_NAMES[] = {
    {AnimatedProperty::LOCAL_POSITION_X, "localPosition.x"}, {AnimatedProperty::LOCAL_POSITION_Y, "localPosition.y"},
    {AnimatedProperty::LOCAL_POSITION_Z, "localPosition.z"}, {AnimatedProperty::LOCAL_SCALE_X, "localScale.x"},
    {AnimatedProperty::LOCAL_SCALE_Y, "localScale.y"},       {AnimatedProperty::LOCAL_SCALE_Z, "localScale.z"},
    {AnimatedProperty::LOCAL_EULER_X, "localEulerAngles.x"}, {AnimatedProperty::LOCAL_EULER_Y, "localEulerAngles.y"},
    {AnimatedProperty::LOCAL_EULER_Z, "localEulerAngles.z"}, {AnimatedProperty::ACTIVE, "active"},
};
}  // namespace

const char* AnimatedPropertyName(AnimatedProperty property) {
  for (const PropertyName& p : PROPERTY_NAMES)
    if (p.property == property) return p.name;
  return "?";
}

std::optional<AnimatedProperty> AnimatedPropertyFromName(const std::string& name) {
  for (const PropertyName& p : PROPERTY_NAMES)
    if (name == p.name) return p.property;
  return std::nullopt;
}

// A set length of 0 or more wins, even when it is shorter than the last key. Otherwise the latest
// curve end or event counts: curves ending at 0.25 and 0.5 with an event at 0.75 give 0.75.
float AnimationClip::Length() const {
  if (m_length >= 0.0f) return m_length;
  // Starting at 0 keeps the automatic length from going negative when the keys all lie before time
  // 0.
  float end = 0.0f;
  for (const CurveBinding& c : m_curves) end = std::max(end, c.curve.EndTime());
  if (!m_events.empty()) end = std::max(end, m_events.back().time);
  return end;
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  if (property == AnimatedProperty::ACTIVE) {
    // Activation switches at keys, never part-way between them: every segment is a step.
    std::vector<Keyframe> keys = curve.Keys();
    // An infinite tangent makes Evaluate return the earlier key's value: keys (0, 0) and (0.25, 1)
    // give 0 at time 0.2 and 1 from 0.25 on.
    for (Keyframe& k : keys) k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
    AnimationCurve stepped(std::move(keys));
    // The new curve starts with CLAMP on both sides, so the wrap modes must be carried over by
    // hand.
    stepped.SetPreWrapMode(curve.PreWrapMode());
    stepped.SetPostWrapMode(curve.PostWrapMode());
    curve = std::move(stepped);
  }
  // Insert after the last binding of the same path so each target is resolved once per sample.
  auto last = std::find_if(m_curves.rbegin(), m_curves.rend(), [&](const CurveBinding& b) { return b.path == path; });
  // The base of a reverse iterator points one past the element it found, which is the insertion
  // place wanted here. Adding path A to bindings A, A, B gives A, A, A, B; an unknown path goes to
  // the end.
  auto at = last == m_curves.rend() ? m_curves.end() : last.base();
  m_curves.insert(at, CurveBinding{std::move(path), property, std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // The upper bound lies behind events of equal time, so those keep the order in which they were
  // added.
  auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  m_events.insert(at, std::move(event));
}

// Each round of the outer loop takes one run [i, end) of bindings that share a path, looks the
// target up once, collects the values of its curves and then writes them together. Bindings of one
// path that were not adjacent would form separate runs and repeat the lookup.
void AnimationClip::Sample(GameObject& root, float time) const {
  size_t i = 0;
  while (i < m_curves.size()) {
    const std::string& path = m_curves[i].path;
    size_t end = i;
    while (end < m_curves.size() && m_curves[end].path == path) ++end;
    Transform* target = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
    if (target == nullptr) {
      i = end;
      continue;
    }
    // Starting from the current values lets a curve on localPosition.x alone leave y and z as they
    // are.
    glm::vec3 position = target->LocalPosition();
    glm::vec3 scale = target->LocalScale();
    glm::vec3 euler{0.0f};
    bool movesPosition = false, movesScale = false, movesEuler = false, hasActive = false, active = false;
    for (size_t k = i; k < end; ++k) {
      const CurveBinding& b = m_curves[k];
      float v = b.curve.Evaluate(time);
      int axis = 0;
      // The cases fall through to count the axis: Z enters at the top and gets 2, Y gets 1 and X
      // gets 0.
      switch (b.property) {
        case AnimatedProperty::LOCAL_POSITION_Z: ++axis; [[fallthrough]];
        case AnimatedProperty::LOCAL_POSITION_Y: ++axis; [[fallthrough]];
        case AnimatedProperty::LOCAL_POSITION_X:
          position[axis] = v;
          movesPosition = true;
          break;
        case AnimatedProperty::LOCAL_SCALE_Z: ++axis; [[fallthrough]];
        case AnimatedProperty::LOCAL_SCALE_Y: ++axis; [[fallthrough]];
        case AnimatedProperty::LOCAL_SCALE_X:
          scale[axis] = v;
          movesScale = true;
          break;
        case AnimatedProperty::LOCAL_EULER_Z: ++axis; [[fallthrough]];
        case AnimatedProperty::LOCAL_EULER_Y: ++axis; [[fallthrough]];
        case AnimatedProperty::LOCAL_EULER_X:
          // The angles are read at the first Euler curve only. Reading them again at the next one
          // would throw away the axis just set, because nothing is written to the target before
          // the loop ends.
          if (!movesEuler) euler = target->LocalEulerAngles();
          euler[axis] = v;
          movesEuler = true;
          break;
        case AnimatedProperty::ACTIVE:
          hasActive = true;
          active = v >= 0.5f;
          break;
      }
    }
    // The flags restrict the writes to what a curve drives, so a clip that only scales never sets
    // position or rotation.
    if (movesPosition) target->SetLocalPosition(position);
    if (movesScale) target->SetLocalScale(scale);
    if (movesEuler) target->SetLocalEulerAngles(euler);
    // Last: activation runs hooks that may look at the pose just written.
    if (hasActive && target->Owner().ActiveSelf() != active) target->Owner().SetActive(active);
    i = end;
  }
}

// --- files -------------------------------------------------------------------------------------

namespace {

using namespace AnimationJson;

AnimationClip ReadClip(const nlohmann::json& value) {
  ExpectObject(value, "", {"length", "loop", "curves", "events"});
  AnimationClip clip;
  clip.SetLoop(BoolOr(value, "loop", "", false));
  if (value.contains("length")) {
    float length = Float(value["length"], "length");
    // A negative length must be refused here, since the clip itself takes a negative value to mean
    // the automatic length.
    if (length < 0.0f) Fail("length", "must not be negative");
    clip.SetLength(length);
  }
  if (value.contains("curves")) {
    ExpectArray(value["curves"], "curves");
    for (size_t i = 0; i < value["curves"].size(); ++i) {
      const nlohmann::json& c = value["curves"][i];
      std::string path = Index("curves", i);
      ExpectObject(c, path, {"path", "property", "curve"});
      std::string property = String(Required(c, "property", path), Join(path, "property"));
      auto parsed = AnimatedPropertyFromName(property);
      if (!parsed)
        Fail(Join(path, "property"), "unknown property \"" + property +
                                         "\" (localPosition, localScale or localEulerAngles .x/.y/.z, or active)");
      AnimationCurve curve = ParseAnimationCurve(Required(c, "curve", path), Join(path, "curve"));
      clip.AddCurve(StringOr(c, "path", path, ""), *parsed, std::move(curve));
    }
  }
  if (value.contains("events")) {
    ExpectArray(value["events"], "events");
    for (size_t i = 0; i < value["events"].size(); ++i) {
      const nlohmann::json& e = value["events"][i];
      std::string path = Index("events", i);
      ExpectObject(e, path, {"time", "function", "argument"});
      AnimationEvent event;
      event.time = Float(Required(e, "time", path), Join(path, "time"));
      event.functionName = String(Required(e, "function", path), Join(path, "function"));
      if (event.functionName.empty()) Fail(Join(path, "function"), "must name a method");
      event.argument = StringOr(e, "argument", path, "");
      clip.AddEvent(std::move(event));
    }
  }
  // Checked after everything is read: the automatic length depends on all keys and events.
  for (size_t i = 0; i < value.value("events", nlohmann::json::array()).size(); ++i) {
    // The first pass has already read this field as a number, so it can be fetched here without
    // another check.
    float t = value["events"][i]["time"].get<float>();
    // With a set length of 0.5, an event at 0.8 fails. With the automatic length only a negative
    // time can fail, because the length then reaches at least to the last event.
    if (t < 0.0f || t > clip.Length())
      Fail(Join(Index("events", i), "time"),
           "must lie within the clip (0 to " + std::to_string(clip.Length()) + " seconds)");
  }
  return clip;
}

}  // namespace

Result<std::shared_ptr<AnimationClip>> ParseAnimationClip(const nlohmann::json& value, const std::string& where) {
  try {
    auto clip = std::make_shared<AnimationClip>(ReadClip(value));
    // The clip is named after its source at first; ReadClipFile replaces that with the resource
    // path.
    clip->SetName(where);
    return clip;
  } catch (const FieldError& e) {
    return Fail(where + ": " + e.what());
  }
}

namespace {
Result<std::shared_ptr<const AnimationClip>> ReadClipFile(const std::string& resourcePath) {
  std::filesystem::path file = AnimationAssetFile(resourcePath);
  if (file.empty()) return Fail("animation \"" + resourcePath + "\": path leaves the asset folder");
  Result<nlohmann::json> json = Assets::ReadJson(file);
  if (!json) return json.AsFailure();
  // The full file name goes in as the source so that error messages point to the file on disk.
  Result<std::shared_ptr<AnimationClip>> clip = ParseAnimationClip(*json, file.string());
  if (!clip) return clip.AsFailure();
  (*clip)->SetName(resourcePath);
  // Sharers of the cached clip get a pointer to const, so none can change it for the others
  // through that pointer.
  return std::shared_ptr<const AnimationClip>(*clip);
}
}  // namespace

Result<std::shared_ptr<const AnimationClip>> LoadAnimationClip(const std::string& resourcePath) {
  // The cache is created at the first call and lives until the program ends. AssetTraits loads
  // through this function too, so designer fields and direct callers share the same clips.
  static AssetCache<const AnimationClip> s_cache("animation clip", ReadClipFile);
  return s_cache.Load(resourcePath);
}

Result<std::shared_ptr<const AnimationClip>> AssetTraits<const AnimationClip>::Load(const std::string& path) {
  return LoadAnimationClip(path);
}

}  // namespace Engine
