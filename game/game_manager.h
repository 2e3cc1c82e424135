#pragma once
/// The owner of a run: hands the root canvas to the screen stack and opens the start screen when
/// it is set up; on its first frame fills the belt, starts the generator and raises GameStarted.
/// Other game components reach the generator, the pipe, the shooting block and the rocket bar's
/// points through it.
///
///   GameManager::Instance()->PipePath()->AddObject(cube);
///   GameManager::Instance()->rocketBarPoints += 1.0f;
///
/// Designer fields: "m_canvas" (the root canvas), "m_generator", "m_pipePath", "m_coinEffect"
/// ({"ref": id} each), "rocketBarPoints" (default 0), "rocketBarMaxPoints" (default 200).

#include "core/bootstrap/scene_singleton.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace Engine {
class Canvas;
}
class Generator;
class Pipepath;

class GameManager : public PlumekCore::SceneSingleton<GameManager> {
public:
  /// While true the shooter neither fires nor aims (nothing sets it in this game).
  bool ShootingBlocked() const { return m_blockShooting; }
  /// The pipe that carries collected cubes away; its `->` throws when the scene gives none.
  Engine::Ref<Pipepath> PipePath() const { return m_pipePath; }
  /// The spawner of conveyor objects; its `->` throws when the scene gives none.
  Engine::Ref<Generator> GetGenerator() const { return m_generator; }

  void OnFirstFrame() override;

  static void DescribeFields(Engine::FieldList<GameManager>& f);

  Engine::Ref<Engine::Canvas> m_canvas;         ///< The root canvas the screens open under.
  Engine::Ref<Generator> m_generator;           ///< The spawner of conveyor objects.
  Engine::Ref<Pipepath> m_pipePath;             ///< The pipe of collected cubes.
  Engine::Ref<Engine::GameObject> m_coinEffect; ///< An effect object (unused by the game's logic).
  /// The rocket bar's points: +1 per bullet fired, back to 0 by the rocket button; unbounded.
  float rocketBarPoints = 0.0f;
  /// The points of a full rocket bar.
  float rocketBarMaxPoints = 200.0f;

protected:
  /// Sets the root canvas, clears the shooting block and opens the start screen.
  void Init() override;

  bool m_blockShooting = false;
};
