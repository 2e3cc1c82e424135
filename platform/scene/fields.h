#pragma once
/// Designer fields: each component class (or designer data struct) declares its fields once, and
/// the engine uses that one list to load them from asset files and to copy them when a template is
/// instantiated (references inside the copied tree are remapped to the copies).
///
///   class Shooter : public BaseShooter {   // BaseShooter declares its own DescribeFields
///   public:
///     float m_fireInterval = 0.2f;                          // seconds
///     Engine::Ref<Engine::GameObject> m_bulletTemplate;
///     static void DescribeFields(Engine::FieldList<Shooter>& f) {
///       f.Inherit<BaseShooter>();                           // the base class's fields first
///       f.Field("m_fireInterval", &Shooter::m_fireInterval);
///       f.Field("m_bulletTemplate", &Shooter::m_bulletTemplate);
///     }
///   };
///
/// Supported field types: bool, integers, floats, enums (by name, "SIZE", or as integers), std::string, glm vectors and
/// quaternions (euler degrees in files), Color, Ref<GameObject>, Ref<component>, std::vector of
/// any of these, structs that declare DescribeFields themselves, and assets (std::shared_ptr<T>
/// with an AssetTraits<T> specialisation loading T from a resource path).
///
/// Values are checked as they load: an integer must fit its field's type, a float must lie within
/// the float range, a quaternion must not be zero, and an enumeration that declares its values
/// (ENGINE_ENUM, platform/scene/enum_range.h) takes only those.
///
/// This header names the file's values (nlohmann::json) but never looks inside one: every read goes
/// through the functions of `detail` below, defined in fields.cpp, so a component header that
/// declares fields does not bring the JSON parser into its includers. Code that builds or walks
/// values itself includes <nlohmann/json.hpp>.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/enum_range.h"
#include "platform/scene/object.h"
#include "platform/scene/result.h"

namespace Engine {

class GameObject;
class Component;

/// An RGBA colour, each channel in 0..1.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  bool operator==(const Color&) const = default;
  glm::vec4 ToVec4() const { return {r, g, b, a}; }
};

/// Copies made so far while instantiating a template: original → copy.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// A field value in a file that cannot be used; the loader adds file, object and component.
class FieldError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// What a field needs from the file being loaded: objects by their id in the file, templates and
/// assets by resource path.
class FieldLoadContext {
public:
  virtual ~FieldLoadContext() = default;
  /// The object a reference value names ({"ref": "id"}); throws FieldError when unknown.
  virtual GameObject* ResolveObject(const nlohmann::json& value) = 0;
  /// A template's root by resource path ({"template": "Prefabs/Cube"}); throws FieldError.
  virtual GameObject* ResolveTemplate(const std::string& path) = 0;
};

/// Loads an asset of type T from a resource path; specialised by the module that owns T.
template <class T>
struct AssetTraits;

template <class V, class Enable = void>
struct FieldTraits;

/// One designer field of a class, type-erased over a pointer to an instance of that class.
struct FieldInfo {
  std::string name;
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
  std::function<void(void* object, const nlohmann::json& value, FieldLoadContext& context)> load;
};
using FieldTable = std::vector<FieldInfo>;

template <class C>
class FieldList {
public:
  template <class V, class Owner>
  FieldList& Field(const char* name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>, "field of an unrelated class");
    m_fields.push_back(FieldInfo{
        name,
        [member](void* dst, const void* src, const CloneMap& map) {
          FieldTraits<V>::Copy(static_cast<C*>(dst)->*member, static_cast<const C*>(src)->*member, map);
        },
        [member](void* object, const nlohmann::json& value, FieldLoadContext& context) {
          FieldTraits<V>::Load(static_cast<C*>(object)->*member, value, context);
        }});
    return *this;
  }

  /// Adds the fields that base class B declares, before this class's own.
  template <class B>
  FieldList& Inherit() {
    static_assert(std::is_base_of_v<B, C>);
    FieldList<B> base;
    B::DescribeFields(base);
    for (FieldInfo& f : base.Take()) {
      auto copy = std::move(f.copy);
      auto load = std::move(f.load);
      m_fields.push_back(FieldInfo{
          f.name,
          [copy](void* dst, const void* src, const CloneMap& map) {
            copy(static_cast<B*>(static_cast<C*>(dst)), static_cast<const B*>(static_cast<const C*>(src)), map);
          },
          [load](void* object, const nlohmann::json& value, FieldLoadContext& context) {
            load(static_cast<B*>(static_cast<C*>(object)), value, context);
          }});
    }
    return *this;
  }

  FieldTable Take() { return std::move(m_fields); }

private:
  FieldTable m_fields;
};

// --- field types -------------------------------------------------------------------------------

namespace detail {
[[noreturn]] void ThrowFieldType(const char* expected, const nlohmann::json& value);
bool ReadBool(const nlohmann::json& value);
std::string ReadString(const nlohmann::json& value);
/// Whether the value is a string (an enumeration may be named instead of numbered).
bool IsString(const nlohmann::json& value);
/// An array of exactly `count` numbers within the float range, into out[0..count).
void ReadFloats(const nlohmann::json& value, float* out, int count);
/// The size of an array value; throws FieldError when the value is no array.
size_t ArraySize(const nlohmann::json& value);
const nlohmann::json& ArrayElement(const nlohmann::json& array, size_t index);
/// Calls `visit` with each member of an object value in file order; throws when it is no object.
void ForEachMember(const nlohmann::json& value,
                   const std::function<void(const std::string& key, const nlohmann::json& member)>& visit);
/// The resource path of an asset value; none for null.
std::optional<std::string> ReadResourcePath(const nlohmann::json& value);
/// The object a reference value names ({"ref": id} or {"template": path}); null for a null value.
GameObject* ReadReference(const nlohmann::json& value, FieldLoadContext& context);
/// A number within the float range.
float ReadFloat(const nlohmann::json& value);
/// A finite number.
double ReadDouble(const nlohmann::json& value);
/// An integer of the file that fits in [min, max]; `type` names the field's type in the error.
int64_t ReadInteger(const nlohmann::json& value, int64_t min, int64_t max, const char* type);
uint64_t ReadUnsigned(const nlohmann::json& value, uint64_t max, const char* type);
[[noreturn]] void ThrowEnumValue(int64_t value, const std::string& allowed);
[[noreturn]] void ThrowEnumName(const std::string& name, const std::string& allowed);
template <class V>
const char* IntegerTypeName() {
  if constexpr (sizeof(V) == 1) return std::is_signed_v<V> ? "an 8-bit integer" : "an unsigned 8-bit integer";
  else if constexpr (sizeof(V) == 2) return std::is_signed_v<V> ? "a 16-bit integer" : "an unsigned 16-bit integer";
  else if constexpr (sizeof(V) == 4) return std::is_signed_v<V> ? "a 32-bit integer" : "an unsigned 32-bit integer";
  else return std::is_signed_v<V> ? "a 64-bit integer" : "an unsigned 64-bit integer";
}
template <class V>
V ReadIntegral(const nlohmann::json& value) {
  if constexpr (std::is_signed_v<V>)
    return static_cast<V>(ReadInteger(value, std::numeric_limits<V>::min(), std::numeric_limits<V>::max(),
                                      IntegerTypeName<V>()));
  else
    return static_cast<V>(ReadUnsigned(value, std::numeric_limits<V>::max(), IntegerTypeName<V>()));
}
template <class E>
E ReadEnum(const nlohmann::json& value) {
  using U = std::underlying_type_t<E>;
  if constexpr (ListedEnum<E>) {
    if (IsString(value)) {
      const std::string name = ReadString(value);
      if (std::optional<E> named = EnumFromName<E>(name)) return *named;
      ThrowEnumName(name, EnumNameList<E>());
    }
    const U raw = ReadIntegral<U>(value);
    std::string allowed;
    for (E v : EnumValues<E>()) {
      if (static_cast<U>(v) == raw) return v;
      allowed += (allowed.empty() ? "" : ", ") + std::string(EnumName(v)) + " = " + std::to_string(static_cast<int64_t>(v));
    }
    ThrowEnumValue(static_cast<int64_t>(raw), allowed);
  } else {
    return static_cast<E>(ReadIntegral<U>(value));
  }
}
glm::quat ReadRotation(const nlohmann::json& value);
Color ReadColor(const nlohmann::json& value);
template <int N>
glm::vec<N, float> ReadVector(const nlohmann::json& value) {
  float v[N];
  ReadFloats(value, v, N);
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) out[i] = v[i];
  return out;
}
/// The object an original reference maps to in a copy (itself when outside the copied tree).
Object* Remap(Object* original, const CloneMap& map);
}  // namespace detail

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_enum_v<V>>> {
  static void Copy(V& dst, const V& src, const CloneMap&) { dst = src; }
  static void Load(V& dst, const nlohmann::json& value, FieldLoadContext&) {
    if constexpr (std::is_same_v<V, bool>) {
      dst = detail::ReadBool(value);
    } else if constexpr (std::is_same_v<V, float>) {
      dst = detail::ReadFloat(value);
    } else if constexpr (std::is_floating_point_v<V>) {
      dst = static_cast<V>(detail::ReadDouble(value));
    } else if constexpr (std::is_enum_v<V>) {
      dst = detail::ReadEnum<V>(value);
    } else {
      dst = detail::ReadIntegral<V>(value);
    }
  }
};

template <>
struct FieldTraits<std::string> {
  static void Copy(std::string& dst, const std::string& src, const CloneMap&) { dst = src; }
  static void Load(std::string& dst, const nlohmann::json& value, FieldLoadContext&) {
    dst = detail::ReadString(value);
  }
};

template <int N>
struct FieldTraits<glm::vec<N, float>> {
  static void Copy(glm::vec<N, float>& dst, const glm::vec<N, float>& src, const CloneMap&) { dst = src; }
  static void Load(glm::vec<N, float>& dst, const nlohmann::json& value, FieldLoadContext&) {
    dst = detail::ReadVector<N>(value);
  }
};

template <>
struct FieldTraits<glm::quat> {
  static void Copy(glm::quat& dst, const glm::quat& src, const CloneMap&) { dst = src; }
  static void Load(glm::quat& dst, const nlohmann::json& value, FieldLoadContext&) { dst = detail::ReadRotation(value); }
};

template <>
struct FieldTraits<Color> {
  static void Copy(Color& dst, const Color& src, const CloneMap&) { dst = src; }
  static void Load(Color& dst, const nlohmann::json& value, FieldLoadContext&) { dst = detail::ReadColor(value); }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
    dst = Ref<T>(static_cast<T*>(detail::Remap(src.Get(), map)));
  }
  static void Load(Ref<T>& dst, const nlohmann::json& value, FieldLoadContext& context);
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static void Copy(std::vector<V>& dst, const std::vector<V>& src, const CloneMap& map) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<V>::Copy(dst[i], src[i], map);
  }
  static void Load(std::vector<V>& dst, const nlohmann::json& value, FieldLoadContext& context) {
    const size_t size = detail::ArraySize(value);
    dst.clear();
    dst.resize(size);
    for (size_t i = 0; i < size; ++i) {
      try {
        FieldTraits<V>::Load(dst[i], detail::ArrayElement(value, i), context);
      } catch (const FieldError& e) {
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      }
    }
  }
};

/// Designer data structs that declare their own fields.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_class_v<V> && requires(FieldList<V>& f) { V::DescribeFields(f); } &&
                                       !std::is_base_of_v<Object, V>>> {
  static const FieldTable& Table() {
    static const FieldTable s_table = [] {
      FieldList<V> list;
      V::DescribeFields(list);
      return list.Take();
    }();
    return s_table;
  }
  static void Copy(V& dst, const V& src, const CloneMap& map) {
    for (const FieldInfo& f : Table()) f.copy(&dst, &src, map);
  }
  static void Load(V& dst, const nlohmann::json& value, FieldLoadContext& context) {
    detail::ForEachMember(value, [&](const std::string& key, const nlohmann::json& member) {
      const FieldInfo* field = nullptr;
      for (const FieldInfo& f : Table())
        if (f.name == key) field = &f;
      if (field == nullptr) throw FieldError("unknown field \"" + key + "\"");
      try {
        field->load(&dst, member, context);
      } catch (const FieldError& e) {
        throw FieldError(key + ": " + e.what());
      }
    });
  }
};

/// Assets: a resource path in files, a shared pointer in memory. The module that owns T declares
/// `AssetTraits<T>::Load(path)` returning `Result<std::shared_ptr<T>>`; designer data structs get
/// theirs from platform/assets/data_asset.h.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const CloneMap&) { dst = src; }
  static void Load(std::shared_ptr<T>& dst, const nlohmann::json& value, FieldLoadContext&) {
    static_assert(requires(const std::string& path) { AssetTraits<T>::Load(path); },
                  "no loader for this asset type: specialise AssetTraits, or include platform/assets/data_asset.h "
                  "for a designer data struct");
    const std::optional<std::string> path = detail::ReadResourcePath(value);
    if (!path) {
      dst.reset();
      return;
    }
    auto loaded = AssetTraits<T>::Load(*path);
    if (!loaded) throw FieldError(loaded.Error());
    dst = *loaded;
  }
};

}  // namespace Engine
