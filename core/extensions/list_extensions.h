#pragma once
/// List helpers of the framework.
///
///   PlumekCore::Extensions::ListExtensions::Shuffle(names);   // in place, engine random generator

#include <utility>
#include <vector>

#include "platform/scene/time.h"

namespace PlumekCore::Extensions {

class ListExtensions {
public:
  /// Reorders in place so that no element keeps its place: for i from the last index down to 1,
  /// swaps element i with one at a random index in [0, i) (upper bound excluded), so every result
  /// is one cycle through all positions (a list of two is always reversed). Lists of 0 or 1
  /// element are left alone.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
      int k = Engine::Random::Range(0, i);
      std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(i)]);
    }
  }
};

}  // namespace PlumekCore::Extensions
