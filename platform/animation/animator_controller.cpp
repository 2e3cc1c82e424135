/*
 * Builds animator controllers, either through the Add methods or from JSON, and answers lookups by
 * name and by hash. Transitions are stored as indexes into the state and trigger lists, so both
 * must be filled before the transitions that name them. For files, LoadAnimatorController goes
 * through a cache to ReadControllerFile, which reads the JSON and passes it to
 * ParseAnimatorController. The readers below that throw FieldError, and the parse step turns it
 * into a failed Result.
 */
#include <nlohmann/json.hpp>

#include "platform/animation/animator_controller.h"

#include "platform/animation/animation_json.h"
#include "platform/animation/animator.h"
#include "platform/assets/assets.h"
#include "platform/scene/errors.h"

namespace Engine {

// Returns the state's position in m_states, the number that transitions and the animator use to
// refer to it.
int AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed,
                                 std::optional<bool> loop) {
  // The ANY_STATE name is reserved because AddTransition reads it as having no particular source;
  // a state called that could never be named as one.
  if (name.empty() || name == ANY_STATE) throw KeyError("\"" + name + "\" cannot name a state");
  if (FindState(name) >= 0) throw KeyError("state \"" + name + "\" is already defined");
  AnimatorState state;
  state.name = name;
  state.clip = std::move(clip);
  state.speed = speed;
  state.loop = loop;
  // Both hashes are computed once here, so FindStateByHash only compares integers.
  state.shortNameHash = Animator::StringToHash(name);
  state.fullPathHash = Animator::StringToHash(std::string(LAYER_NAME) + "." + name);
  m_states.push_back(std::move(state));
  return static_cast<int>(m_states.size()) - 1;
}

int AnimatorController::AddTrigger(const std::string& name) {
  if (name.empty()) throw KeyError("a trigger needs a name");
  int found = FindTrigger(name);
  // Adding a known trigger again is harmless and returns its existing index, whereas AddState
  // throws on a repeated name.
  if (found >= 0) return found;
  m_triggers.push_back(name);
  return static_cast<int>(m_triggers.size()) - 1;
}

// Resolves names to indexes and appends only after every check has passed, so a throw leaves the
// controller unchanged.
void AnimatorController::AddTransition(const TransitionSettings& settings) {
  AnimatorTransition t;
  if (settings.from != ANY_STATE) {
    t.from = FindState(settings.from);
    if (t.from < 0) throw KeyError("no state \"" + settings.from + "\"");
  }
  t.to = FindState(settings.to);
  if (t.to < 0) throw KeyError("no state \"" + settings.to + "\"");
  if (!settings.trigger.empty()) {
    t.trigger = FindTrigger(settings.trigger);
    if (t.trigger < 0) throw KeyError("no trigger \"" + settings.trigger + "\"");
  }
  // A negative value means no exit time. Zero is a real one, reached as soon as the state is
  // entered.
  if (settings.exitTime >= 0.0f) t.exitTime = settings.exitTime;
  // With neither condition, DueTransition would find the transition due on every check and Update
  // would take it over and over, up to its limit.
  if (t.trigger < 0 && !t.exitTime) throw ArgumentError("a transition needs a trigger or an exit time");
  m_transitions.push_back(t);
}

void AnimatorController::SetDefaultState(const std::string& name) {
  int index = FindState(name);
  if (index < 0) throw KeyError("no state \"" + name + "\"");
  m_default = index;
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Accepts the hash of the short name or of the full path. If two states share a hash, the one
// added first is returned.
int AnimatorController::FindStateByHash(int hash) const {
  for (size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].shortNameHash == hash || m_states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindTrigger(const std::string& name) const {
  for (size_t i = 0; i < m_triggers.size(); ++i)
    if (m_triggers[i] == name) return static_cast<int>(i);
  return -1;
}

// Trigger hashes are not stored, so each call hashes the names again until one matches.
int AnimatorController::FindTriggerByHash(int hash) const {
  for (size_t i = 0; i < m_triggers.size(); ++i)
    if (Animator::StringToHash(m_triggers[i]) == hash) return static_cast<int>(i);
  return -1;
}

// --- files -------------------------------------------------------------------------------------

namespace {

using namespace AnimationJson;

// Accepts a resource path, an inline clip object or null, which counts the same as leaving the
// clip out. An inline clip is named after its file and path, since it has no resource path of its
// own.
std::shared_ptr<const AnimationClip> ReadStateClip(const nlohmann::json& value, const std::string& path,
                                                   const std::string& where) {
  if (value.is_null()) return nullptr;
  if (value.is_string()) {
    Result<std::shared_ptr<const AnimationClip>> loaded = LoadAnimationClip(value.get<std::string>());
    if (!loaded) Fail(path, loaded.Error());
    return *loaded;
  }
  if (!value.is_object()) Fail(path, "expected a clip's resource path or an inline clip");
  Result<std::shared_ptr<AnimationClip>> inline_ = ParseAnimationClip(value, path);
  // The inline clip's message already starts with its path.
  if (!inline_) throw FieldError(inline_.Error());
  (*inline_)->SetName(where + ":" + path);
  return *inline_;
}

// Reads triggers and states before transitions, whatever their order in the file, because
// transitions are checked against both. Many checks repeat those of the Add methods so that the
// error can name the exact field.
AnimatorController ReadController(const nlohmann::json& value, const std::string& where) {
  ExpectObject(value, "", {"defaultState", "triggers", "states", "transitions"});
  AnimatorController controller;

  if (value.contains("triggers")) {
    ExpectArray(value["triggers"], "triggers");
    for (size_t i = 0; i < value["triggers"].size(); ++i) {
      std::string path = Index("triggers", i);
      std::string name = String(value["triggers"][i], path);
      if (name.empty()) Fail(path, "a trigger needs a name");
      // AddTrigger would quietly accept the repeat, so a duplicate in a file has to be caught
      // here.
      if (controller.FindTrigger(name) >= 0) Fail(path, "trigger \"" + name + "\" is listed twice");
      controller.AddTrigger(name);
    }
  }

  const nlohmann::json& states = Required(value, "states", "");
  ExpectArray(states, "states");
  if (states.empty()) Fail("states", "a controller needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    const nlohmann::json& s = states[i];
    std::string path = Index("states", i);
    ExpectObject(s, path, {"name", "clip", "speed", "loop"});
    std::string name = String(Required(s, "name", path), Join(path, "name"));
    std::shared_ptr<const AnimationClip> clip =
        s.contains("clip") ? ReadStateClip(s["clip"], Join(path, "clip"), where) : nullptr;
    float speed = FloatOr(s, "speed", path, 1.0f);
    // Stays empty when the key is absent, which keeps "not given" distinct from an explicit false.
    std::optional<bool> loop;
    if (s.contains("loop")) loop = Bool(s["loop"], Join(path, "loop"));
    // AddState knows nothing of the file, so its complaint about an empty, reserved or repeated
    // name is thrown again with the field's path, such as states[1].name.
    try {
      controller.AddState(name, std::move(clip), speed, loop);
    } catch (const KeyError& e) {
      Fail(Join(path, "name"), e.what());
    }
  }

  if (value.contains("defaultState")) {
    std::string name = String(value["defaultState"], "defaultState");
    if (controller.FindState(name) < 0) Fail("defaultState", "no state \"" + name + "\"");
    controller.SetDefaultState(name);
  }

  if (value.contains("transitions")) {
    ExpectArray(value["transitions"], "transitions");
    for (size_t i = 0; i < value["transitions"].size(); ++i) {
      const nlohmann::json& t = value["transitions"][i];
      std::string path = Index("transitions", i);
      ExpectObject(t, path, {"from", "to", "trigger", "exitTime"});
      TransitionSettings settings;
      settings.from = String(Required(t, "from", path), Join(path, "from"));
      settings.to = String(Required(t, "to", path), Join(path, "to"));
      settings.trigger = StringOr(t, "trigger", path, "");
      if (t.contains("exitTime")) {
        settings.exitTime = Float(t["exitTime"], Join(path, "exitTime"));
        // Without this check, a negative number would be taken as no exit time and the field would
        // be silently ignored.
        if (settings.exitTime < 0.0f) Fail(Join(path, "exitTime"), "must not be negative");
      }
      if (settings.from != AnimatorController::ANY_STATE && controller.FindState(settings.from) < 0)
        Fail(Join(path, "from"), "no state \"" + settings.from + "\" (or \"Any State\")");
      if (controller.FindState(settings.to) < 0) Fail(Join(path, "to"), "no state \"" + settings.to + "\"");
      if (!settings.trigger.empty() && controller.FindTrigger(settings.trigger) < 0)
        Fail(Join(path, "trigger"), "no trigger \"" + settings.trigger + "\" in \"triggers\"");
      // A written negative value has already failed above, so a negative exitTime here means the
      // field was absent.
      if (settings.trigger.empty() && settings.exitTime < 0.0f)
        Fail(path, "a transition needs a \"trigger\" or an \"exitTime\"");
      controller.AddTransition(settings);
    }
  }
  return controller;
}

}  // namespace

// Only FieldError becomes a failed Result; other exceptions pass through to the caller.
Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(const nlohmann::json& value, const std::string& where) {
  try {
    return std::make_shared<AnimatorController>(ReadController(value, where));
  } catch (const FieldError& e) {
    // Unlike the two-argument Fail used by the readers, this one returns a failure instead of
    // throwing. A message reads like "<where>: states[0].name: missing".
    return Fail(where + ": " + e.what());
  }
}

namespace {
Result<std::shared_ptr<const AnimatorController>> ReadControllerFile(const std::string& resourcePath) {
  std::filesystem::path file = AnimationAssetFile(resourcePath);
  // An empty path is how AnimationAssetFile reports a resource path outside the asset folder, so
  // nothing is read from disk.
  if (file.empty()) return Fail("controller \"" + resourcePath + "\": path leaves the asset folder");
  Result<nlohmann::json> json = Assets::ReadJson(file);
  if (!json) return json.AsFailure();
  Result<std::shared_ptr<AnimatorController>> controller = ParseAnimatorController(*json, file.string());
  if (!controller) return controller.AsFailure();
  // The parsed controller can still be changed; it is handed on as const because callers of the
  // loader may share it.
  return std::shared_ptr<const AnimatorController>(*controller);
}
}  // namespace

Result<std::shared_ptr<const AnimatorController>> LoadAnimatorController(const std::string& resourcePath) {
  // Created on the first call and kept afterwards; AssetTraits forwards here, so both routes use
  // the same cache.
  static AssetCache<const AnimatorController> s_cache("animator controller", ReadControllerFile);
  return s_cache.Load(resourcePath);
}

Result<std::shared_ptr<const AnimatorController>> AssetTraits<const AnimatorController>::Load(const std::string& path) {
  return LoadAnimatorController(path);
}

}  // namespace Engine
