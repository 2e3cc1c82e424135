/*
 * Turns compiler type information into dotted class names and keeps the process-wide table that
 * finds a type record by full or short name. The table stores bare pointers, so a record passed to
 * Add must outlive it, as the function-local statics of ComponentTypeOf do.
 */
#include "platform/scene/component_type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "platform/scene/errors.h"

namespace Engine {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw != nullptr ? raw : type.name();
  std::free(raw);
  std::string dotted;
  for (size_t i = 0; i < name.size(); ++i) {
    // Each "::" becomes one dot, so "PlumekCore::Bootstrap" gives "PlumekCore.Bootstrap".
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

namespace {
struct Registry {
  std::map<std::string, const ComponentType*> byName;
  std::vector<const ComponentType*> all;
};
Registry& R() {
  static Registry s_registry;
  return s_registry;
}
}  // namespace

void ComponentRegistry::Add(const ComponentType& type) {
  auto& r = R();
  auto full = r.byName.find(type.name);
  if (full != r.byName.end()) return;  // registered already
  r.byName[type.name] = &type;
  r.all.push_back(&type);
  // Without a namespace both names are equal, so this finds the entry just made and keeps it.
  auto shortName = r.byName.find(type.shortName);
  if (shortName == r.byName.end())
    r.byName[type.shortName] = &type;
  else if (shortName->second != &type)
    shortName->second = nullptr;  // two classes share the short name: only full names work
}

// Null means either an unknown name or a short name that several classes share.
const ComponentType* ComponentRegistry::Find(const std::string& name) {
  auto& r = R();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() { return R().all; }

}  // namespace Engine
