#include "gameplay/register.h"

#include "gameplay/economy/resources_manager.h"
#include "gameplay/economy/simple_bank.h"
#include "platform/scene/component_type.h"

namespace PlumekGameplay {

void RegisterGameplayComponents() {
  Engine::ComponentRegistry::Register<SimpleBank>();
  Engine::ComponentRegistry::Register<ResourcesManager>();
}

}  // namespace PlumekGameplay
