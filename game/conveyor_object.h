#pragma once
/// One item on the conveyor line, on the root of every object template. It stands still until
/// play starts (or the generator sets it moving), rides toward smaller x at 1 unit per second,
/// plays its conversion animation once on entering a trigger tagged "Conversor", shows its cube
/// form when that animation's end event calls PrintEvent, and on entering a trigger tagged
/// "Teleport" jumps to the generator's teleport point at height 0.3, rides back toward larger x
/// and is destroyed 20 seconds later with the cubes it still holds. The cleaning event destroys
/// it at any time. An object made by a generator's pool goes back to that pool instead of being
/// destroyed (inactive, its cubes with it) and comes back as a fresh copy (ConveyorPool).
///
/// Template layout (designer data):
///   root: ConveyorObject, Animator (controller with a trigger "Play" whose state ends with an
///         event calling "PrintEvent"), a kinematic Rigidbody and a trigger collider around the
///         shape: trigger volumes report to the collider's own object, and a trigger lets bullets
///         pass through to the cubes;
///   m_3dObject: the smooth model; m_voxelObject: the cube form, whose cubes (tag "Cube", layer
///         "RidingCube", a kinematic Rigidbody, a collider and a Cube) are listed in m_cubes.
/// Fields in files: "m_3dObject", "m_voxelObject" ({"ref": id}), "m_valuePerCube" (money per cube),
/// "m_cubes" (list of {"ref": id} of the cubes).

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace Engine {
class Animator;
class Material;
}  // namespace Engine
class Cube;
class Generator;

class ConveyorObject : public Engine::Component {
public:
  /// Tag of the converter's trigger volume.
  static constexpr const char* CONVERSOR_TAG = "Conversor";
  /// Tag of the trigger volume at the end of the forward lane.
  static constexpr const char* TELEPORT_TAG = "Teleport";
  /// Animation trigger that starts the conversion.
  static constexpr const char* PLAY_TRIGGER = "Play";
  /// Height of the return lane, world units.
  static constexpr float RETURN_HEIGHT = 0.3f;
  /// Seconds an object lives on the return lane.
  static constexpr float RETURN_LIFETIME = 20.0f;
  /// Cubes of a cube form shown at conversion that join the physics per frame, from the frame it
  /// shows: bodies are added a few a frame instead of hundreds in one.
  static constexpr int CUBES_JOINING_PER_FRAME = 64;

  /// Raised when an object's cube form is shown (the end of its conversion), with the object.
  static inline Engine::StaticEvent<void(ConveyorObject& object)> Converted;
  /// Raised when an object was made golden (SetAsGold), with the object.
  static inline Engine::StaticEvent<void(ConveyorObject& object)> MadeGolden;
  /// Raised when an object leaves the line for its generator's pool (Retire), with the object:
  /// what hangs on it (a pinned label) goes as it would with a destroyed object.
  static inline Engine::StaticEvent<void(ConveyorObject& object)> Retired;

  /// Money each cube of this object pays (before the golden doubling).
  int ValuePerCube() const { return m_valuePerCube; }
  /// True once the object was made a golden bonus object.
  bool Golden() const { return m_golden; }
  /// True while the object moves every frame.
  bool IsMoving() const { return m_move; }
  /// True once the object was teleported to the return lane.
  bool Voxelized() const { return m_voxelized; }
  /// True once the conversion animation was started.
  bool AnimationPlayed() const { return m_animationPlayed; }
  /// True once the cube form is shown in place of the model.
  bool IsConverted() const { return m_converted; }
  /// The cubes of m_cubes that still ride the object (alive, not knocked loose).
  std::vector<Engine::Ref<Cube>> RidingCubes() const;
  /// Speed in units per second (1 unless SetSpeed changed it).
  float Speed() const { return m_speed; }
  /// The teleport point read from the generator when the object was created.
  glm::vec3 PopPosition() const { return m_popPosition; }
  /// Counts the times the object left the line for its generator's pool: a handle kept from before
  /// sees another number once the object was taken off the line, and points at it no more.
  int Life() const { return m_life; }

  /// The steps of the object's creation, which OnCreated runs and a pool runs again when it hands
  /// the object out once more: standing still, the teleport point read, the cleaning and
  /// game-started handlers added, the cube form hidden and the model shown, the animator taken.
  void Begin();
  /// Hides the cube form and shows the model, as the object stands until its conversion.
  void ShowModel();
  /// Takes the object off the line `delaySeconds` of game time from now, at the end of that frame:
  /// back to the pool of the generator that made it (SetHome), or destroyed with its cubes.
  void Remove(float delaySeconds = 0.0f);
  /// The generator whose pool made the object.
  void SetHome(Engine::Ref<Generator> home) { m_home = home; }
  /// The object leaves the line for its pool: its handlers go and its life ends (Life).
  void Retire();
  /// The object's own state (not designer data) as a fresh copy has it; a pool calls it on an idle
  /// copy, after it has set the designer fields back.
  void ResetForReuse();

  /// Starts moving.
  void Move();
  /// Sets the speed in units per second.
  void SetSpeed(float speed);
  /// Makes the object golden: every cube of m_cubes is made golden (its value doubles).
  void SetAsGold();
  /// Gives `goldenBonus` to every mesh renderer of the cube form, hidden ones included.
  void ChangeToBonus(std::shared_ptr<Engine::Material> goldenBonus);
  /// Gives `material` to every mesh renderer of the smooth model, hidden ones included: a golden
  /// object shines from the moment it appears, not only once converted.
  void ShineModel(std::shared_ptr<Engine::Material> material);
  /// Jumps to the teleport point's x and z at height 0.3, reverses the direction of travel and
  /// schedules the object's destruction (with its cubes) 20 seconds later.
  void Teleport();
  /// The conversion animation's end event (the text is ignored): the animator is removed and, at
  /// the end of this frame, the model is hidden and the cube form shown.
  void PrintEvent(const std::string& s);
  /// The routine that swaps the model for the cube form after the frame was drawn.
  Engine::Routine FinishedAnim();
  /// The routine that puts the shown cube form's riding cubes into the physics, a few a frame.
  Engine::Routine JoinPhysics();

  /// Play began: starts moving (again, harmlessly).
  void GameplayEvents_GameStarted();
  /// The belt is cleared: takes this object off the line (Remove).
  void GameplayEvents_ItsCleaningTimeBoys();

  void OnCreated() override;
  void OnUpdate() override;
  void OnDestroyed() override;
  void OnTriggerEntered(Engine::Collider& other) override;

  static void DescribeFields(Engine::FieldList<ConveyorObject>& f);

  Engine::Ref<Engine::GameObject> m_3dObject;     ///< The smooth model, shown until conversion.
  Engine::Ref<Engine::GameObject> m_voxelObject;  ///< The cube form, hidden until conversion.
  int m_valuePerCube = 0;                         ///< Money per cube.
  std::vector<Engine::Ref<Cube>> m_cubes;         ///< The cubes of the cube form.

private:
  Engine::Ref<Engine::Animator> m_animator;
  bool m_animationPlayed = false;
  bool m_golden = false;
  bool m_voxelized = false;
  bool m_converted = false;
  bool m_move = false;
  float m_speed = 1.0f;
  glm::vec3 m_popPosition{0.0f};
  Engine::Ref<Generator> m_home;
  int m_life = 0;
  bool m_listening = false;
};
