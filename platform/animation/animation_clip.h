#pragma once
/// An animation clip: curves that drive properties of an object and of objects below it, plus
/// events that call a named method at given times.
///
/// File form (resource path "Animations/PopupIntro" is assets/Animations/PopupIntro.json):
///   {"length": 0.5, "loop": false,
///    "curves": [{"path": "", "property": "localScale.x", "curve": {"keys": [[0, 0], [0.5, 1]]}},
///               {"path": "Panel/Glow", "property": "active", "curve": {"keys": [[0, 0], [0.25, 1]]}}],
///    "events": [{"time": 0.5, "function": "OnIntroFinished", "argument": "intro"}]}
/// "path" names an object below the animated one by slash-separated names ("" or absent: the
/// animated object itself). Properties: localPosition.x/y/z, localScale.x/y/z,
/// localEulerAngles.x/y/z (degrees) and active (on from a key of value 0.5 or more until the next
/// key; activation curves are always steps, whatever their tangents).
/// "length" defaults to the time of the last key or event; "loop" to false.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/animation_assets.h"
#include "platform/animation/animation_curve.h"
#include "platform/scene/fields.h"

namespace Engine {

class GameObject;

/// The property a curve drives.
enum class AnimatedProperty {
  LOCAL_POSITION_X, LOCAL_POSITION_Y, LOCAL_POSITION_Z,
  LOCAL_SCALE_X, LOCAL_SCALE_Y, LOCAL_SCALE_Z,
  LOCAL_EULER_X, LOCAL_EULER_Y, LOCAL_EULER_Z,
  ACTIVE,
};

/// The file name of a property ("localPosition.x"), and back (none for an unknown name).
const char* AnimatedPropertyName(AnimatedProperty property);
std::optional<AnimatedProperty> AnimatedPropertyFromName(const std::string& name);

/// A curve bound to one property of the object at `path` below the animated object.
struct CurveBinding {
  std::string path;  ///< Slash-separated names below the animated object; empty: the object itself.
  AnimatedProperty property = AnimatedProperty::LOCAL_POSITION_X;
  AnimationCurve curve;  ///< Evaluated at the clip time in seconds.
};

/// A call of method `functionName` with `argument` on the animated object's components at `time`
/// seconds into the clip.
struct AnimationEvent {
  float time = 0.0f;         ///< Seconds into the clip, 0 to its length.
  std::string functionName;  ///< Name the method is registered under (MethodRegistry).
  std::string argument;      ///< Text passed to the method (methods without argument ignore it).
};

class AnimationClip {
public:
  /// The clip's name (its resource path when loaded from a file).
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  /// Seconds of one pass: the set length, else the time of the last key or event.
  float Length() const;
  /// Sets the length in seconds; a negative value returns to the automatic length.
  void SetLength(float seconds) { m_length = seconds; }
  /// Whether states playing this clip wrap at its end (a state may override it).
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

  /// Binds a curve to a property of the object at `path`; an ACTIVE curve is made a step curve.
  void AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  /// Adds an event, keeping the events in time order (equal times in the order added).
  void AddEvent(AnimationEvent event);
  /// Curves grouped by path; events in time order.
  const std::vector<CurveBinding>& Curves() const { return m_curves; }
  const std::vector<AnimationEvent>& Events() const { return m_events; }

  /// Writes the pose at `time` seconds (not wrapped here) into `root` and the objects below it.
  /// Objects the paths do not find are skipped.
  void Sample(GameObject& root, float time) const;

private:
  std::string m_name;
  float m_length = -1.0f;
  bool m_loop = false;
  std::vector<CurveBinding> m_curves;  // kept grouped by path, so Sample finds each target once
  std::vector<AnimationEvent> m_events;
};

/// Reads a clip from its file form; `where` (the file) leads every error message, followed by the
/// path of the field at fault.
Result<std::shared_ptr<AnimationClip>> ParseAnimationClip(const nlohmann::json& value, const std::string& where);
/// Loads (once, then from the cache) the clip at a resource path under the asset root.
Result<std::shared_ptr<const AnimationClip>> LoadAnimationClip(const std::string& resourcePath);

/// Clips as designer fields (std::shared_ptr<const AnimationClip>): a resource path in files.
template <>
struct AssetTraits<const AnimationClip> {
  static Result<std::shared_ptr<const AnimationClip>> Load(const std::string& path);
};

}  // namespace Engine
