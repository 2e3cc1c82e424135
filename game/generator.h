#pragma once
/// The source of the conveyor line, at the belt's upstream end (objects travel toward smaller x).
/// When play starts it fills the belt with a row of objects reaching the beam, then spawns one
/// object of the current level's queue every `objectSpacing` seconds; the stream's tenth object
/// and every ninth after it are golden (bonus material, doubled cube values, a light haptic
/// pulse). It owns the teleport point where converted objects reappear, and Clean, which removes
/// every object from the line (a designer-bound control may call "Clean").
///
/// The objects come from one pool of copies per template (ConveyorPool): an object taken off the
/// line goes back to its pool, and the generator brings idle copies back to a fresh state a few
/// scene objects a frame, so neither a spawn nor a removal makes or frees hundreds of objects.
///
/// Designer fields: "m_teleportPoint", "m_beam" ({"ref": id} of scene objects; the beam lies
/// downstream, at smaller x, and the first row stops 2 units before it) and "m_goldenBonus" (a
/// material path). The level comes from LevelManager with the `SIZE` upgrade's level.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level_data.h"
#include "game/upgrade_manager.h"
#include "platform/render/render_assets.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace Engine {
class Material;
}
class ConveyorObject;
class ConveyorPool;

class Generator : public Engine::Component {
public:
  /// Belt speed in units per second; objects ride at it (informative: nothing reads it).
  static constexpr float CONVEYOR_SPEED = 1.0f;
  /// The stream counter's value at which the next object is golden.
  static constexpr int GOLD_NUMBER = 9;
  /// Most objects of the first row.
  static constexpr int MAX_INITIAL_OBJECTS = 100;
  /// Margin before the beam where the first row may stop, world units.
  static constexpr float BEAM_MARGIN = 2.0f;
  /// Scene objects of idle copies brought back to a fresh state each frame.
  static constexpr int RESTORED_PER_FRAME = 48;

  Generator();
  ~Generator() override;

  /// The teleport point's world position.
  glm::vec3 TeleportPoint() const;
  /// Fills the belt: objects `objectSpacing` apart from the generator downstream, the first at the
  /// generator, until one reaches the margin before the beam (at most 100; none when the
  /// generator stands within 2 units of the beam). They stand still until play starts.
  void CreateInitial();
  /// Starts the timed stream at the queue's first object; the first spawn follows one spacing later.
  void StartGenerating();
  /// Stops the timed stream; objects on the belt are not touched.
  void StopGenerating();
  /// Creates the next object of the queue at `position` (a root object, the template's rotation),
  /// standing still: an idle copy of its template's pool, or a new one. Throws IndexError for an
  /// empty queue.
  Engine::Ref<ConveyorObject> Generate(glm::vec3 position);
  /// Raises the cleaning event: every conveyor object destroys itself. The stream keeps running.
  void Clean();
  /// A `SIZE` upgrade switches to the new level's record (other types are ignored); the interval
  /// keeps the old spacing until StartGenerating, and the queue position is kept.
  void UpgradeManager_Upgraded(UpgradeManager::UpgradeType upgradeType, int level);

  /// Takes `object`, made by this generator, off the line `delaySeconds` of game time from now, at
  /// the end of that frame: back to its pool, inactive. Asked again meanwhile, the earlier time
  /// holds unless the new one is sooner; an object already gone back is left alone.
  void ReturnLater(ConveyorObject& object, float delaySeconds);

  /// The pools, one per template met so far.
  const std::vector<std::unique_ptr<ConveyorPool>>& Pools() const { return m_pools; }
  /// Whether the timed stream runs.
  bool IsGenerating() const { return m_generate; }
  /// The current level record (none before CreateInitial).
  const std::shared_ptr<const LevelData>& CurrentLevelData() const { return m_levelData; }
  /// Position in the queue of the next object.
  int QueueIndex() const { return m_index; }
  /// Seconds until the next spawn.
  float TimeToNextSpawn() const { return m_timer; }

  void OnCreated() override;
  void OnUpdate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  static void DescribeFields(Engine::FieldList<Generator>& f);

  Engine::Ref<Engine::GameObject> m_teleportPoint;  ///< Where converted objects reappear.
  Engine::Ref<Engine::GameObject> m_beam;           ///< The downstream limit of the first row.
  std::shared_ptr<Engine::Material> m_goldenBonus;  ///< The material of golden objects' cubes.

private:
  bool m_generate = false;
  Engine::Ref<ConveyorObject> m_lastObject;
  std::shared_ptr<const LevelData> m_levelData;
  int m_index = 0;
  float m_delay = 0.0f;
  float m_timer = 0.0f;
  int m_counter = 0;

  struct Returning {
    Engine::Ref<ConveyorObject> object;
    int life = 0;  // the object's Life() when asked: a later life is another object
    double due = 0.0;
  };
  ConveyorPool& PoolFor(ConveyorObject& original);
  void ReturnDueObjects();
  Engine::Routine ReturnAtEndOfFrames();

  std::vector<std::unique_ptr<ConveyorPool>> m_pools;
  std::vector<Returning> m_returning;
  Engine::RoutineHandle m_returns;
};
