/*
 * Passes routines on to the inherited start and stop calls, moving each one in.
 */
#include "core/bootstrap/routine_runner.h"

namespace PlumekCore {

Engine::RoutineHandle RoutineRunner::Run(Engine::Routine routine) { return StartRoutine(std::move(routine)); }

void RoutineRunner::Stop(Engine::RoutineHandle routine) { StopRoutine(routine); }

}  // namespace PlumekCore
