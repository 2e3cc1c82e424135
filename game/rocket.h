#pragma once
/// The rocket of the ROCKET button: it leaves the cannon on an arc, homes in on its target
/// object while that object rides on, and bursts there, knocking every cube still riding the
/// object loose at once; each pays as a bullet's hit would, once (Cube::KnockLoose).
///
/// On the root of the rocket template (designer data): its look (any meshes) and this component.
/// Designer fields: "m_flightSeconds", "m_arcHeight" (world units above the straight line at
/// mid-flight), "m_blastForce" (the outward push added to each cube's knock, as a force).

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

class ConveyorObject;
namespace PlumekGameplay {
class Particles;
}

class Rocket : public Engine::Component {
public:
  float m_flightSeconds = 0.5f;
  float m_arcHeight = 2.0f;
  float m_blastForce = 180.0f;

  /// Raised when a rocket bursts: where, and how many cubes it knocked loose.
  static inline Engine::StaticEvent<void(glm::vec3 position, int cubesKnocked)> Blasted;

  static void DescribeFields(Engine::FieldList<Rocket>& f);

  /// Starts the flight from the rocket's position toward `target`; `trail` (may be none) gets a
  /// puff of smoke every frame of the flight.
  void Fly(Engine::Ref<ConveyorObject> target, Engine::Ref<PlumekGameplay::Particles> trail);
  /// Bursts now: knocks the target's riding cubes loose, raises Blasted and removes the rocket.
  /// Answers the number of cubes knocked.
  int Blast();
  /// Where the rocket is heading: the middle of the target's riding cubes as they ride now.
  glm::vec3 Aim() const;

  void OnUpdate() override;

private:
  Engine::Ref<ConveyorObject> m_targetObject;
  int m_targetLife = 0;  // the target's Life() at launch: once it left the line, it is gone
  ConveyorObject* Target() const;
  Engine::Ref<PlumekGameplay::Particles> m_trail;
  glm::vec3 m_start{0.0f};
  glm::vec3 m_centreOffset{0.0f};  // from the target's root to the middle of its cubes at launch
  glm::vec3 m_lastAim{0.0f};
  float m_age = 0.0f;
  bool m_flying = false;
};
