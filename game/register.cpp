/*
 * Makes the game's component types and their callable methods known to the engine's two
 * registries. The component registry receives each class by type, while the method registry pairs
 * a text name with a member function, so that a control or an animation event in designer data can
 * call it by name. The calls share no state of their own with the game's logic; they only describe
 * classes. Components come first in each of the two groups, followed by that group's methods.
 */
#include "game/register.h"

#include "game/aim_ring.h"
#include "game/bullet.h"
#include "game/first_run_hint.h"
#include "game/game_feel.h"
#include "game/rocket.h"
#include "game/rocket_launcher.h"
#include "game/rocket_ready_cue.h"
#include "game/coin_counter_ui.h"
#include "game/cube_counter_bar.h"
#include "game/cube_counter_ui.h"
#include "game/rocket_bar_ui.h"
#include "game/shooter.h"
#include "game/upgrade_button.h"
#include "game/upgrade_manager.h"
#include "game/while_you_were_away_pop_up.h"
#include "game/conveyor_belt_animator.h"
#include "game/conveyor_object.h"
#include "game/cube.h"
#include "game/cube_point_manager.h"
#include "game/floor.h"
#include "game/floor_cube_counter.h"
#include "game/game_manager.h"
#include "game/game_over_screen.h"
#include "game/game_screen.h"
#include "game/generator.h"
#include "game/level_complete_screen.h"
#include "game/level_manager.h"
#include "game/level_select_screen.h"
#include "game/pipepath.h"
#include "game/start_screen.h"
#include "platform/scene/component_type.h"
#include "platform/scene/method_registry.h"

// A new component class needs its include above and a Register line here. LevelData is absent
// because it is a plain record loaded as a data asset, not a component.
void RegisterGameComponents() {
  Engine::ComponentRegistry::Register<Bullet>();
  Engine::ComponentRegistry::Register<CoinCounterUI>();
  Engine::ComponentRegistry::Register<CubeCounterBar>();
  Engine::ComponentRegistry::Register<CubeCounterUI>();
  Engine::ComponentRegistry::Register<RocketBarUI>();
  Engine::ComponentRegistry::Register<Shooter>();
  Engine::ComponentRegistry::Register<Rocket>();
  Engine::ComponentRegistry::Register<RocketLauncher>();
  Engine::ComponentRegistry::Register<RocketReadyCue>();
  Engine::ComponentRegistry::Register<AimRing>();
  Engine::ComponentRegistry::Register<FirstRunHint>();
  Engine::ComponentRegistry::Register<GameFeel>();
  Engine::ComponentRegistry::Register<UpgradeButton>();
  Engine::ComponentRegistry::Register<UpgradeManager>();
  Engine::ComponentRegistry::Register<WhileYouWereAwayPopUp>();
  // The text is what designer data refers to, so renaming the C++ method is harmless as long as
  // the text stays, while changing the text breaks the controls that use it.
  Engine::MethodRegistry::Register("OnButtonPress", &UpgradeButton::OnButtonPress);
  Engine::MethodRegistry::Register("OnCollectPressed", &WhileYouWereAwayPopUp::OnCollectPressed);
  Engine::MethodRegistry::Register("ButtonPressed", &RocketBarUI::ButtonPressed);
  // Game flow and the conveyor line.
  Engine::ComponentRegistry::Register<GameManager>();
  Engine::ComponentRegistry::Register<LevelManager>();
  Engine::ComponentRegistry::Register<Generator>();
  Engine::ComponentRegistry::Register<ConveyorObject>();
  Engine::ComponentRegistry::Register<ConveyorBeltAnimator>();
  Engine::ComponentRegistry::Register<Cube>();
  Engine::ComponentRegistry::Register<FLoor>();
  Engine::ComponentRegistry::Register<FloorCubeCounter>();
  Engine::ComponentRegistry::Register<CubePointManager>();
  Engine::ComponentRegistry::Register<Pipepath>();
  Engine::ComponentRegistry::Register<StartScreen>();
  // The screens are components as well. Their types are registered here, while the paths of their
  // templates are kept in GameScreenManager::ScreenNames.
  Engine::ComponentRegistry::Register<GameScreen>();
  Engine::ComponentRegistry::Register<GameOverScreen>();
  Engine::ComponentRegistry::Register<LevelCompleteScreen>();
  Engine::ComponentRegistry::Register<LevelSelectScreen>();
  // The conversion animation's end event, the belt-clearing control and the screens' way back.
  Engine::MethodRegistry::Register("PrintEvent", &ConveyorObject::PrintEvent);
  // A control bound to this name only raises the cleaning event through the generator; the timed
  // stream goes on, so new objects keep arriving.
  Engine::MethodRegistry::Register("Clean", &Generator::Clean);
  // Two classes share this name. The class of the member pointer tells the entries apart, so both
  // registrations are needed for the control to work on either screen.
  Engine::MethodRegistry::Register("ResetGame", &GameOverScreen::ResetGame);
  Engine::MethodRegistry::Register("ResetGame", &LevelCompleteScreen::ResetGame);
}
