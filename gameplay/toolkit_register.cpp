/*
 * Hands the toolkit's spline, pattern and utility component types to the component registry, then
 * three of their methods to the method registry. Types are passed as template arguments alone,
 * while each method comes with a string name. The function creates no components and has no
 * run-once guard, so a second call repeats every registration.
 */
#include "gameplay/toolkit_register.h"

#include "gameplay/pattern/pattern.h"
#include "gameplay/pattern/pattern_drawer.h"
#include "gameplay/pattern/pattern_movement.h"
#include "gameplay/spline/spline.h"
#include "gameplay/spline/spline_drawer.h"
#include "gameplay/spline/spline_placer.h"
#include "gameplay/utilities/camera_auto_fit.h"
#include "gameplay/utilities/event_propagator.h"
#include "gameplay/utilities/execute_on_trigger.h"
#include "gameplay/utilities/kill_me_please.h"
#include "gameplay/utilities/look_at_camera.h"
#include "gameplay/utilities/match_box_collider.h"
#include "gameplay/utilities/simple_palette_manager.h"
#include "platform/scene/component_type.h"
#include "platform/scene/method_registry.h"

namespace PlumekGameplay {

void RegisterToolkitComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Spline>();
  ComponentRegistry::Register<SplineDrawer>();
  ComponentRegistry::Register<SplinePlacer>();
  ComponentRegistry::Register<PatternMovement>();
  ComponentRegistry::Register<Pattern>();
  ComponentRegistry::Register<PatternDrawer>();
  ComponentRegistry::Register<CameraAutoFit>();
  ComponentRegistry::Register<KillMePlease>();
  ComponentRegistry::Register<ExecuteOnTrigger>();
  ComponentRegistry::Register<MatchBoxCollider>();
  ComponentRegistry::Register<SimplePaletteManager>();
  // The leading :: is needed because this type and EventPropagator are looked up in the global
  // namespace, not in PlumekGameplay.
  ComponentRegistry::Register<::LookAtCamera>();
  ComponentRegistry::Register<::EventPropagator>();
  // The name is a separate literal: renaming the C++ method does not change it.
  Engine::MethodRegistry::Register("PropagateEvent", &::EventPropagator::PropagateEvent);
  Engine::MethodRegistry::Register("PlayPattern", &Pattern::PlayPattern);
  Engine::MethodRegistry::Register("StopPattern", &Pattern::StopPattern);
}

}  // namespace PlumekGameplay
