#pragma once
/// Designer-bound actions: a list of calls (target object, component type, method name, optional
/// argument) written in asset files and resolved by name when invoked.
///
///   "m_onClick": [{"target": {"ref": "upgradeSize"}, "component": "UpgradeButton", "method": "OnButtonPress"}]
///
/// Methods are found through the shared registry (platform/scene/method_registry.h) that component
/// modules fill at start:
///   Engine::MethodRegistry::Register("OnButtonPress", &UpgradeButton::OnButtonPress);
/// A method taking a string gets "text", a float or int "number", a bool "flag". The scene object's
/// own "SetActive" (component "GameObject") is always known.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/method_registry.h"
#include "platform/scene/object.h"
#include "platform/scene/status.h"

namespace Engine {

class GameObject;

/// One bound call.
struct BoundCall {
  Ref<GameObject> target;
  std::string component;  ///< Registered type name (full or short); empty: any component with the method.
  std::string method;
  std::string text;       ///< Argument for methods taking a string.
  float number = 0.0f;    ///< Argument for methods taking a float or an int (rounded).
  bool flag = false;      ///< Argument for methods taking a bool.
  static void DescribeFields(FieldList<BoundCall>& f);
};

/// A designer-bound list of calls, invoked in order.
class BoundEvent {
public:
  std::vector<BoundCall> calls;

  /// Runs every call. A call whose target is gone or whose method is not found writes one error
  /// line (naming `owner`, the call's index and what is missing) and the others still run; an
  /// exception thrown by a method is logged at the boundary of that method like a hook's.
  void Invoke(const Component& owner) const;
  /// Checks every call can be resolved now; the first fault, by index, when not.
  Status Validate() const;
  bool Empty() const { return calls.empty(); }
};

template <>
struct FieldTraits<BoundEvent> {
  static void Copy(BoundEvent& dst, const BoundEvent& src, const CloneMap& map) {
    FieldTraits<std::vector<BoundCall>>::Copy(dst.calls, src.calls, map);
  }
  static void Load(BoundEvent& dst, const nlohmann::json& value, FieldLoadContext& context) {
    FieldTraits<std::vector<BoundCall>>::Load(dst.calls, value, context);
  }
};

}  // namespace Engine
