#include "game/register.h"

#include "game/bullet.h"
#include "game/coin_counter_ui.h"
#include "game/cube_counter_bar.h"
#include "game/upgrade_button.h"
#include "game/upgrade_manager.h"
#include "game/while_you_were_away_pop_up.h"
#include "platform/scene/component_type.h"
#include "platform/scene/method_registry.h"

void RegisterGameComponents() {
  Engine::ComponentRegistry::Register<Bullet>();
  Engine::ComponentRegistry::Register<CoinCounterUI>();
  Engine::ComponentRegistry::Register<CubeCounterBar>();
  Engine::ComponentRegistry::Register<UpgradeButton>();
  Engine::ComponentRegistry::Register<UpgradeManager>();
  Engine::ComponentRegistry::Register<WhileYouWereAwayPopUp>();
  Engine::MethodRegistry::Register("OnButtonPress", &UpgradeButton::OnButtonPress);
  Engine::MethodRegistry::Register("OnCollectPressed", &WhileYouWereAwayPopUp::OnCollectPressed);
}
