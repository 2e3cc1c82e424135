/*
 * Runs lists of calls that are bound to methods by name. Resolve turns a call into a component and
 * a registry entry, or an error text; Invoke logs that error and moves on to the next call, while
 * Validate stops at the first one without running anything. SetActive on the game object bypasses
 * the registry and is carried out by Invoke itself.
 */
#include "platform/ui/bound_event.h"

#include <map>

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/world.h"

namespace Engine {

namespace {
bool IsGameObjectCall(const BoundCall& call) {
  return call.component == "GameObject" || call.component == "Engine.GameObject";
}

bool NameMatches(const Component& c, const std::string& name) {
  return name.empty() || c.Type().name == name || c.Type().shortName == name;
}

// The component and method a call resolves to, or what is missing.
struct Resolved {
  Component* component = nullptr;
  const MethodRegistry::Method* method = nullptr;
  std::string error;
};

// For a GameObject call, success leaves component and method null with an empty error, so a caller
// must test IsGameObjectCall before using either pointer.
Resolved Resolve(const BoundCall& call) {
  Resolved r;
  GameObject* target = call.target.Get();
  if (target == nullptr) {
    r.error = "targets no object";
    return r;
  }
  if (IsGameObjectCall(call)) {
    if (call.method != "SetActive") r.error = "names unknown method GameObject." + call.method;
    return r;
  }
  const auto& methods = MethodRegistry::Find(call.method);
  if (methods.empty()) {
    r.error = "names method \"" + call.method + "\", which is not registered";
    return r;
  }
  bool typeFound = false;
  for (const auto& c : target->Components()) {
    if (!c->IsAlive() || !NameMatches(*c, call.component)) continue;
    typeFound = true;
    // Components are tried in order and the first with an accepting entry wins; a matching
    // component that accepts none only sets typeFound, which picks the error text below.
    for (const auto& method : methods)
      if (method.accepts(*c)) {
        r.component = c.get();
        r.method = &method;
        return r;
      }
  }
  r.error = typeFound ? "names method \"" + call.method + "\", which component " + call.component + " does not have"
                      : "targets object \"" + target->Name() + "\", which has no component " + call.component;
  return r;
}
}  // namespace

void BoundCall::DescribeFields(FieldList<BoundCall>& f) {
  f.Field("target", &BoundCall::target);
  f.Field("component", &BoundCall::component);
  f.Field("method", &BoundCall::method);
  f.Field("text", &BoundCall::text);
  f.Field("number", &BoundCall::number);
  f.Field("flag", &BoundCall::flag);
}

void BoundEvent::Invoke(const Component& owner) const {
  // A copy: a call may change or destroy the owner and its list.
  std::vector<BoundCall> list = calls;
  World* world = World::CurrentOrNull();
  for (size_t i = 0; i < list.size(); ++i) {
    const BoundCall& call = list[i];
    // Resolved just before it runs, not up front, so a call sees what the earlier ones changed.
    Resolved r = Resolve(call);
    if (!r.error.empty()) {
      Log::Error(owner.TypeName() + " action " + std::to_string(i) + " " + r.error, &owner);
      continue;
    }
    if (IsGameObjectCall(call)) {
      call.target->SetActive(call.flag);
      continue;
    }
    Component& target = *r.component;
    auto body = [&] { r.method->call(target, MethodArgument{call.text, call.number, call.flag}); };
    // Without a current world the body runs directly, so an exception from the method leaves
    // Invoke and the remaining calls do not run.
    if (world != nullptr) world->RunHook(EngineKey(), target, call.method.c_str(), body);
    else body();
  }
}

Status BoundEvent::Validate() const {
  for (size_t i = 0; i < calls.size(); ++i) {
    Resolved r = Resolve(calls[i]);
    if (!r.error.empty()) return Status::Fail("action " + std::to_string(i) + " " + r.error);
  }
  return Status::Ok();
}

}  // namespace Engine
