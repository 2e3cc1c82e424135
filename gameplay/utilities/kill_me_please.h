#pragma once
/// Destroys its scene object m_killTime game seconds after the component is created.

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace PlumekGameplay {

class KillMePlease : public Engine::Component {
public:
  static void DescribeFields(Engine::FieldList<KillMePlease>& f) { f.Field("m_killTime", &KillMePlease::m_killTime); }
  void OnCreated() override { Engine::Destroy(&GetGameObject(), m_killTime); }

  float m_killTime = 0.0f;  ///< Seconds of game time.
};

}  // namespace PlumekGameplay
