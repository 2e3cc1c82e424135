#pragma once
/// One cube of a conveyor object's cube form. It rides kinematic with its object until the first
/// bullet touches it; then it becomes a free dynamic body, is flung up and away, moves to the
/// layer "FreeCube" and pays its value once. The floor hands loose cubes to the pipe (PipeIt).
///
/// On the cube's scene object (designer data): tag "Cube", layer "RidingCube" (a layer that
/// "FreeCube" ignores, so a loose cube falls out between its riding neighbours), a Rigidbody with
/// m_isKinematic true, a collider, a MeshRenderer whose material names its colour, and this
/// component with "m_parent": {"ref": id of the object's root}.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace Engine {
class Collider;
class Rigidbody;
}
class ConveyorObject;

class Cube : public Engine::Component {
public:
  /// Tag of the only thing that knocks a cube loose.
  static constexpr const char* BULLET_TAG = "Bullet";
  /// Tag every cube carries; the floor pipes what carries it.
  static constexpr const char* CUBE_TAG = "Cube";
  /// Layer of a cube once knocked loose.
  static constexpr const char* FREE_CUBE_LAYER = "FreeCube";
  /// Layer of a cube handed to the pipe (ray queries skip it).
  static constexpr const char* PIPED_LAYER = "Ignore Raycast";
  /// Layer riding cubes are given in their templates; "FreeCube" does not collide with it.
  static constexpr const char* RIDING_CUBE_LAYER = "RidingCube";
  /// The push of a knocked cube, world axes, as a force over one physics step.
  static constexpr float HIT_FORCE = 250.0f;
  /// A knocked cube's tint is multiplied by this, so a hit reads from arm's length (its size stays:
  /// a larger cube would be a larger body, and fly differently).
  static constexpr float KNOCKED_BRIGHTNESS = 1.5f;

  /// Raised once per cube, right after it was knocked loose and paid (by a bullet or a rocket),
  /// with the cube: where feedback hangs on (the hit's sound, its number, its sparks).
  static inline Engine::StaticEvent<void(Cube& cube)> Knocked;

  /// The money this cube pays.
  int Value() const { return m_value; }
  /// True once the cube belongs to a golden object.
  bool Golden() const { return m_golden; }
  /// True once a bullet knocked the cube loose (it has paid).
  bool Hitted() const { return m_hitted; }

  /// Marks the cube golden and doubles its value (32-bit).
  void SetAsGold();
  /// Knocks the cube loose as a bullet does (free body, flung up and away, layer "FreeCube",
  /// paid, Knocked raised), with `extraForce` added to the push; false, and nothing happens, when
  /// it was already knocked.
  bool KnockLoose(glm::vec3 extraForce = glm::vec3(0.0f));
  /// Hands the cube to the pipe: kinematic again, layer "Ignore Raycast", given to the game
  /// manager's pipe, detached from its object (world placement kept), this component disabled.
  void PipeIt();

  /// Puts the cube's colliders and body into the physics (true) or keeps them out (false), by
  /// enabling them; a cube form shown at conversion joins a few cubes a frame.
  void SetPhysical(bool physical);

  /// The cube's own state (not designer data) as a fresh copy of its object has it, riding and
  /// worth its object's value per cube; a pool calls it on an idle copy after setting the
  /// designer fields back.
  void ResetForReuse();

  void OnCreated() override;
  void OnContactBegun(const Engine::Contact& contact) override;

  static void DescribeFields(Engine::FieldList<Cube>& f);

  Engine::Ref<ConveyorObject> m_parent;  ///< The object whose cube form holds this cube.

private:
  Engine::Rigidbody& Body();

  bool m_hitted = false;
  int m_value = 0;
  bool m_golden = false;
  Engine::Ref<Engine::Rigidbody> m_rb;
  std::vector<Engine::Ref<Engine::Collider>> m_colliders;  // looked up on the first SetPhysical
  bool m_collidersFound = false;
};
