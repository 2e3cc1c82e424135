#pragma once
/// Component look-ups on scene objects.
///
///   auto* cell = PlumekCore::Extensions::SceneObjectExtensions::GetComponentInSelfOrFirstParent<RankingCell>(go);

#include "platform/scene/game_object.h"

namespace PlumekCore::Extensions {

class SceneObjectExtensions {
public:
  /// The object's own T, else the first T on its parents going up; null when none has one.
  template <class T>
  static Engine::Ref<T> GetComponentInSelfOrFirstParent(const Engine::GameObject& go) {
    if (auto own = go.GetComponent<T>()) return own;
    return go.GetComponentInParent<T>();
  }
};

}  // namespace PlumekCore::Extensions
