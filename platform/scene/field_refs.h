#pragma once
// Loading of reference fields: needs the scene object type, so it follows game_object.h.

#include "platform/scene/game_object.h"

namespace Engine {

// Never inlined: a unit that declares reference fields without seeing this definition (it has no
// need of game_object.h) links against the copy that units including it (world.h) emit.
template <class T>
[[gnu::noinline]] void FieldTraits<Ref<T>>::Load(Ref<T>& dst, const nlohmann::json& value, FieldLoadContext& context) {
  GameObject* object = detail::ReadReference(value, context);
  if (object == nullptr) {
    dst = nullptr;
    return;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    dst = object;
  } else {
    auto component = object->GetComponent<T>();
    if (component == nullptr)
      throw FieldError("object \"" + object->Name() + "\" has no component " + DemangledTypeName(typeid(T)));
    dst = component;
  }
}

}  // namespace Engine
