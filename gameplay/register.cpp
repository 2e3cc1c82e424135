/*
 * Makes the toolkit's classes known to the engine in one function that runs from top to bottom and
 * keeps no state of its own. It first hands component classes to the component registry as
 * template arguments, then binds a few of their methods to text names in the method registry. The
 * list needs the full class definitions, because the address of a member function can only be
 * taken from a complete type, which is why the includes reach across the whole toolkit. An entry
 * and its include belong together when a component is added or removed.
 */
#include "gameplay/register.h"

#include "gameplay/analytics/analytics.h"
#include "gameplay/economy/coin_widget.h"
#include "gameplay/effects/camera_shake.h"
#include "gameplay/effects/floating_labels.h"
#include "gameplay/effects/flying_coins.h"
#include "gameplay/effects/particles.h"
#include "gameplay/economy/resources_manager.h"
#include "gameplay/economy/resources_widget.h"
#include "gameplay/economy/simple_bank.h"
#include "gameplay/experience/experience.h"
#include "gameplay/experience/experience_manager.h"
#include "gameplay/experience/experience_widget.h"
#include "gameplay/experience/game_progress_manager.h"
#include "gameplay/input/swipe_detector.h"
#include "gameplay/input/touch_area.h"
#include "gameplay/level/chunk.h"
#include "gameplay/pattern/pattern.h"
#include "gameplay/pattern/pattern_drawer.h"
#include "gameplay/pattern/pattern_movement.h"
#include "gameplay/ranking/random_ai_name_manager.h"
#include "gameplay/ranking/ranked_player.h"
#include "gameplay/ranking/ranking.h"
#include "gameplay/ranking/ranking_cell.h"
#include "gameplay/ranking/ranking_widget.h"
#include "gameplay/ranking/real_time_ranking_widget.h"
#include "gameplay/score/score_manager.h"
#include "gameplay/score/score_widget.h"
#include "gameplay/showcase/toolkit_showcase.h"
#include "gameplay/spline/spline.h"
#include "gameplay/spline/spline_drawer.h"
#include "gameplay/spline/spline_placer.h"
#include "gameplay/timer/timer_widget.h"
#include "gameplay/typewriter/text_writer.h"
#include "gameplay/utilities/camera_auto_fit.h"
#include "gameplay/utilities/camera_band_fit.h"
#include "gameplay/utilities/event_propagator.h"
#include "gameplay/utilities/execute_on_trigger.h"
#include "gameplay/utilities/kill_me_please.h"
#include "gameplay/utilities/look_at_camera.h"
#include "gameplay/utilities/match_box_collider.h"
#include "gameplay/utilities/ping_pong_mover.h"
#include "gameplay/utilities/simple_palette_manager.h"
#include "platform/scene/component_type.h"
#include "platform/scene/method_registry.h"

namespace PlumekGameplay {

// Components and methods go to separate registries: registering a class does not bind its methods,
// so a method that designer data should call needs its own line in the second block. The class is
// passed as a type here, with no text name beside it, while methods are given their name
// explicitly.
void RegisterGameplayComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Analytics>();
  ComponentRegistry::Register<SimpleBank>();
  ComponentRegistry::Register<ResourcesManager>();
  ComponentRegistry::Register<CoinWidget>();
  ComponentRegistry::Register<ResourcesWidget>();
  ComponentRegistry::Register<TouchArea>();
  ComponentRegistry::Register<SwipeDetector>();
  ComponentRegistry::Register<Chunk>();
  ComponentRegistry::Register<Particles>();
  ComponentRegistry::Register<FloatingLabels>();
  ComponentRegistry::Register<FlyingCoins>();
  ComponentRegistry::Register<CameraShake>();
  ComponentRegistry::Register<PingPongMover>();
  ComponentRegistry::Register<Spline>();
  ComponentRegistry::Register<SplineDrawer>();
  ComponentRegistry::Register<SplinePlacer>();
  ComponentRegistry::Register<PatternMovement>();
  ComponentRegistry::Register<Pattern>();
  ComponentRegistry::Register<PatternDrawer>();
  ComponentRegistry::Register<CameraAutoFit>();
  ComponentRegistry::Register<CameraBandFit>();
  ComponentRegistry::Register<KillMePlease>();
  ComponentRegistry::Register<ExecuteOnTrigger>();
  ComponentRegistry::Register<MatchBoxCollider>();
  ComponentRegistry::Register<SimplePaletteManager>();
  ComponentRegistry::Register<Experience>();
  ComponentRegistry::Register<ExperienceManager>();
  ComponentRegistry::Register<GameProgressManager>();
  ComponentRegistry::Register<ExperienceWidget>();
  ComponentRegistry::Register<ScoreManager>();
  ComponentRegistry::Register<ScoreWidget>();
  ComponentRegistry::Register<RankedPlayer>();
  ComponentRegistry::Register<Ranking>();
  ComponentRegistry::Register<RankingCell>();
  ComponentRegistry::Register<RankingWidget>();
  ComponentRegistry::Register<RealTimeRankingWidget>();
  ComponentRegistry::Register<RandomAINameManager>();
  ComponentRegistry::Register<TimerWidget>();
  ComponentRegistry::Register<TextWriter>();
  ComponentRegistry::Register<ToolkitShowcase>();
  // The leading :: picks the class from the global namespace. These two are declared outside
  // PlumekGameplay, unlike the unqualified names above, which are found in the enclosing
  // namespace.
  ComponentRegistry::Register<::LookAtCamera>();
  ComponentRegistry::Register<::EventPropagator>();
  // The text is the name a binding uses and is independent of the C++ identifier: renaming the
  // method in code leaves the text as it is, while changing the text breaks data that still uses
  // the old one. The names carry no class prefix, so a new entry should pick a text not already in
  // this list. A method bound this way must be public, since its address is taken from outside its
  // class.
  Engine::MethodRegistry::Register("PropagateEvent", &::EventPropagator::PropagateEvent);
  Engine::MethodRegistry::Register("PlayPattern", &Pattern::PlayPattern);
  Engine::MethodRegistry::Register("StopPattern", &Pattern::StopPattern);
  // This entry takes a number, the int amount of experience that ToolkitShowcase::GiveXP passes on
  // to the experience manager.
  Engine::MethodRegistry::Register("GiveXP", &ToolkitShowcase::GiveXP);
  Engine::MethodRegistry::Register("FinishMessage", &TextWriter::FinishMessage);
  Engine::MethodRegistry::Register("PauseTimer", &TimerWidget::PauseTimer);
  Engine::MethodRegistry::Register("ResumeTimer", &TimerWidget::ResumeTimer);
}

}  // namespace PlumekGameplay
