#pragma once
/// The values an enumeration field accepts in asset files, declared beside the enumeration:
///
///   ENGINE_ENUM_RANGE(TextAnchor, UPPER_LEFT, LOWER_RIGHT);
///
/// or, for values with gaps, a specialisation with `static constexpr E VALUES[] = {...};`. An
/// enumeration without one takes any integer of its underlying type.

namespace Engine {

template <class E>
struct EnumRange;

}  // namespace Engine

/// Declares that designer data may hold the values FIRST_VALUE..LAST_VALUE of enumeration E; a file
/// naming another is refused as it loads. Use it in the global namespace, after E is complete.
#define ENGINE_ENUM_RANGE(E, FIRST_VALUE, LAST_VALUE)                   \
  namespace Engine {                                                    \
  template <>                                                           \
  struct EnumRange<E> {                                                 \
    static constexpr E FIRST = E::FIRST_VALUE, LAST = E::LAST_VALUE;    \
  };                                                                    \
  }
