#pragma once
// Loading of reference fields: needs the scene object type, so it follows game_object.h.

#include "platform/scene/game_object.h"

namespace Engine {

template <class T>
void FieldTraits<Ref<T>>::Load(Ref<T>& dst, const nlohmann::json& value, FieldLoadContext& context) {
  if (value.is_null()) {
    dst = nullptr;
    return;
  }
  if (!value.is_object()) detail::ThrowFieldType("null, {\"ref\": id} or {\"template\": path}", value);
  GameObject* object = nullptr;
  if (value.contains("template")) {
    if (!value["template"].is_string()) detail::ThrowFieldType("a template path", value);
    object = context.ResolveTemplate(value["template"].get<std::string>());
  } else {
    object = context.ResolveObject(value);
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    dst = object;
  } else {
    T* component = object->GetComponent<T>();
    if (component == nullptr)
      throw FieldError("object \"" + object->Name() + "\" has no component " + DemangledTypeName(typeid(T)));
    dst = component;
  }
}

}  // namespace Engine
