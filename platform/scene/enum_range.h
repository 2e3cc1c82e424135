#pragma once
/// The values of an enumeration, listed once beside it: asset files may name them (as "SIZE" or
/// as the number), and code walks them instead of writing its own list.
///
///   enum class UpgradeType : int32_t { SIZE = 0, FIRE_RATIO = 1, OFFLINE = 2 };
///   ENGINE_ENUM(UpgradeType, SIZE, FIRE_RATIO, OFFLINE)      // in the global namespace
///
///   for (UpgradeType type : Engine::EnumValues<UpgradeType>()) Buy(type);
///   Engine::EnumArray<UpgradeType, int> levels;               // one slot per value
///   levels[UpgradeType::OFFLINE] = 3;
///   std::string_view name = Engine::EnumName(UpgradeType::FIRE_RATIO);     // "FIRE_RATIO"
///   std::optional<UpgradeType> type = Engine::EnumFromName<UpgradeType>("SIZE");
///
/// The list must name every enumerator: one left out fails the build (a switch over the list
/// without a default, so -Wswitch speaks). A trailing counter that names no value (NUM) is
/// declared with ENGINE_ENUM_WITH_COUNT(E, NUM, ...). Values may have gaps; the list's order is
/// the order EnumValues walks. An enumeration without a list takes any integer of its
/// underlying type in asset files and has no names.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

template <class E>
struct EnumRange;

/// True for an enumeration declared with ENGINE_ENUM.
template <class E>
concept ListedEnum = requires { EnumRange<E>::VALUES; EnumRange<E>::NAMES; };

/// Every value, in the listed order.
template <ListedEnum E>
constexpr std::span<const E> EnumValues() {
  return EnumRange<E>::VALUES;
}

/// How many values the list names.
template <ListedEnum E>
constexpr std::size_t EnumCount() {
  return std::size(EnumRange<E>::VALUES);
}

/// The value's place in the list (EnumCount<E>() when it is not listed).
template <ListedEnum E>
constexpr std::size_t EnumIndex(E value) {
  for (std::size_t i = 0; i < EnumCount<E>(); ++i)
    if (EnumRange<E>::VALUES[i] == value) return i;
  return EnumCount<E>();
}

/// The enumerator's name as written in the code ("" when not listed).
template <ListedEnum E>
constexpr std::string_view EnumName(E value) {
  const std::size_t i = EnumIndex(value);
  return i < EnumCount<E>() ? EnumRange<E>::NAMES[i] : std::string_view{};
}

/// The value of that name, matched exactly; none when no enumerator is called so.
template <ListedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (std::size_t i = 0; i < EnumCount<E>(); ++i)
    if (EnumRange<E>::NAMES[i] == name) return EnumRange<E>::VALUES[i];
  return std::nullopt;
}

/// The names joined with ", " (for error messages).
template <ListedEnum E>
std::string EnumNameList() {
  std::string text;
  for (std::string_view name : EnumRange<E>::NAMES) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

/// A fixed array with one slot per listed value, indexed by the value.
template <ListedEnum E, class T>
struct EnumArray {
  std::array<T, EnumCount<E>()> slots{};

  constexpr T& operator[](E value) { return slots.at(EnumIndex(value)); }
  constexpr const T& operator[](E value) const { return slots.at(EnumIndex(value)); }
  constexpr auto begin() { return slots.begin(); }
  constexpr auto end() { return slots.end(); }
  constexpr auto begin() const { return slots.begin(); }
  constexpr auto end() const { return slots.end(); }
  static constexpr std::size_t size() { return EnumCount<E>(); }
};

}  // namespace Engine

// --- the listing macros --------------------------------------------------------------------------

#define ENGINE_ENUM_DETAIL_NAME(x) #x,
#define ENGINE_ENUM_DETAIL_VALUE(x) x,
#define ENGINE_ENUM_DETAIL_CASE(x) case x:
#define ENGINE_ENUM_DETAIL_FE1(m, x) m(x)
#define ENGINE_ENUM_DETAIL_FE2(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE1(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE3(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE2(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE4(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE3(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE5(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE4(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE6(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE5(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE7(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE6(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE8(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE7(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE9(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE8(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE10(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE9(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE11(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE10(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE12(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE11(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE13(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE12(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE14(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE13(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE15(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE14(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE16(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE15(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE17(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE16(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE18(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE17(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE19(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE18(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE20(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE19(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE21(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE20(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE22(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE21(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE23(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE22(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_FE24(m, x, ...) m(x) ENGINE_ENUM_DETAIL_FE23(m, __VA_ARGS__)
#define ENGINE_ENUM_DETAIL_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, \
                                _19, _20, _21, _22, _23, _24, NAME, ...)                                        \
  NAME
#define ENGINE_ENUM_DETAIL_FOR_EACH(m, ...)                                                                         \
  ENGINE_ENUM_DETAIL_PICK(__VA_ARGS__, ENGINE_ENUM_DETAIL_FE24, ENGINE_ENUM_DETAIL_FE23, ENGINE_ENUM_DETAIL_FE22,  \
                          ENGINE_ENUM_DETAIL_FE21, ENGINE_ENUM_DETAIL_FE20, ENGINE_ENUM_DETAIL_FE19,               \
                          ENGINE_ENUM_DETAIL_FE18, ENGINE_ENUM_DETAIL_FE17, ENGINE_ENUM_DETAIL_FE16,               \
                          ENGINE_ENUM_DETAIL_FE15, ENGINE_ENUM_DETAIL_FE14, ENGINE_ENUM_DETAIL_FE13,               \
                          ENGINE_ENUM_DETAIL_FE12, ENGINE_ENUM_DETAIL_FE11, ENGINE_ENUM_DETAIL_FE10,               \
                          ENGINE_ENUM_DETAIL_FE9, ENGINE_ENUM_DETAIL_FE8, ENGINE_ENUM_DETAIL_FE7,                  \
                          ENGINE_ENUM_DETAIL_FE6, ENGINE_ENUM_DETAIL_FE5, ENGINE_ENUM_DETAIL_FE4,                  \
                          ENGINE_ENUM_DETAIL_FE3, ENGINE_ENUM_DETAIL_FE2, ENGINE_ENUM_DETAIL_FE1)                  \
  (m, __VA_ARGS__)

#define ENGINE_ENUM_DETAIL(E, EXTRA_CASES, ...)                                             \
  namespace Engine {                                                                        \
  template <>                                                                               \
  struct EnumRange<E> {                                                                     \
    using enum E;                                                                           \
    static constexpr E VALUES[] = {ENGINE_ENUM_DETAIL_FOR_EACH(ENGINE_ENUM_DETAIL_VALUE, __VA_ARGS__)}; \
    static constexpr std::string_view NAMES[] = {                                           \
        ENGINE_ENUM_DETAIL_FOR_EACH(ENGINE_ENUM_DETAIL_NAME, __VA_ARGS__)};                 \
    /* Never called: the compiler checks that the list names every enumerator. */           \
    static constexpr bool Listed(E value) {                                                 \
      switch (value) {                                                                      \
        EXTRA_CASES                                                                         \
        ENGINE_ENUM_DETAIL_FOR_EACH(ENGINE_ENUM_DETAIL_CASE, __VA_ARGS__) return true;      \
      }                                                                                     \
      return false;                                                                         \
    }                                                                                       \
  };                                                                                        \
  }

/// Lists every enumerator of E (up to 24), in the order code walks them. Use it in the global
/// namespace, after E is complete.
#define ENGINE_ENUM(E, ...) ENGINE_ENUM_DETAIL(E, , __VA_ARGS__)
/// As ENGINE_ENUM, for an enumeration whose last enumerator COUNT only counts the others.
#define ENGINE_ENUM_WITH_COUNT(E, COUNT, ...) ENGINE_ENUM_DETAIL(E, case COUNT:, __VA_ARGS__)
