#pragma once
/// Runs timed routines for plain objects, which cannot own one: the routines belong to a
/// component that lives for the whole application.
///
///   m_fade = PlumekCore::RoutineRunner::Instance()->Run(FadeVolume(0.0f, 0.5f));
///   PlumekCore::RoutineRunner::Instance()->Stop(m_fade);

#include "core/bootstrap/scene_singleton.h"

namespace PlumekCore {

class RoutineRunner : public SceneSingleton<RoutineRunner> {
public:
  /// Starts `routine` on the runner; its first step runs before this returns.
  Engine::RoutineHandle Run(Engine::Routine routine);
  /// Stops a routine started here; nothing when it has already ended.
  void Stop(Engine::RoutineHandle routine);

protected:
  void Init() override {}
};

}  // namespace PlumekCore
