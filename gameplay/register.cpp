#include "gameplay/register.h"

#include "gameplay/economy/coin_widget.h"
#include "gameplay/effects/camera_shake.h"
#include "gameplay/effects/floating_labels.h"
#include "gameplay/effects/flying_coins.h"
#include "gameplay/effects/particles.h"
#include "gameplay/economy/resources_manager.h"
#include "gameplay/economy/resources_widget.h"
#include "gameplay/economy/simple_bank.h"
#include "gameplay/input/swipe_detector.h"
#include "gameplay/input/touch_area.h"
#include "gameplay/level/chunk.h"
#include "gameplay/utilities/ping_pong_mover.h"
#include "platform/scene/component_type.h"

namespace PlumekGameplay {

void RegisterGameplayComponents() {
  Engine::ComponentRegistry::Register<SimpleBank>();
  Engine::ComponentRegistry::Register<ResourcesManager>();
  Engine::ComponentRegistry::Register<CoinWidget>();
  Engine::ComponentRegistry::Register<ResourcesWidget>();
  Engine::ComponentRegistry::Register<TouchArea>();
  Engine::ComponentRegistry::Register<SwipeDetector>();
  Engine::ComponentRegistry::Register<Chunk>();
  Engine::ComponentRegistry::Register<Particles>();
  Engine::ComponentRegistry::Register<FloatingLabels>();
  Engine::ComponentRegistry::Register<FlyingCoins>();
  Engine::ComponentRegistry::Register<CameraShake>();
  Engine::ComponentRegistry::Register<PingPongMover>();
}

}  // namespace PlumekGameplay
