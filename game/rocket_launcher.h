#pragma once
/// Sends a rocket at the converted object nearest the aim marker. The rocket bar's button calls
/// Launch when it is pressed with a full bar (RocketBarUI).
///
/// On the cannon (designer data). Fields: "m_aim" (the aim marker, {"ref"}), "m_rocket" (the rocket
/// template, {"template"} of an object carrying a Rocket), "m_muzzle" (local offset the rocket leaves
/// from), "m_trail" (particles for its smoke, {"ref"}, may be left out).

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

class ConveyorObject;
class Rocket;
namespace PlumekGameplay {
class Particles;
}

class RocketLauncher : public Engine::Component {
public:
  Engine::Ref<Engine::GameObject> m_aim;
  Engine::Ref<Rocket> m_rocket;
  glm::vec3 m_muzzle{0.0f, 0.3f, 1.0f};
  Engine::Ref<PlumekGameplay::Particles> m_trail;

  static void DescribeFields(Engine::FieldList<RocketLauncher>& f);

  /// The converted object (cube form shown, some cubes still riding) nearest `point`; none when
  /// there is no such object.
  static Engine::Ref<ConveyorObject> NearestTarget(glm::vec3 point);
  /// Launches a rocket at the object nearest the marker and plays its sound; none (and no
  /// sound) when no object qualifies. Answers the rocket.
  Engine::Ref<Rocket> Launch();
};
