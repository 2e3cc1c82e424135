/*
 * Holds the one set of service slots and, on first access only, registers a reset that empties
 * them all.
 */
#include "core/bootstrap/core_service_factories.h"

#include "platform/scene/reset_list.h"

namespace PlumekCore {

CoreServiceFactories& CoreServiceFactories::Get() {
  static CoreServiceFactories s_factories;
  static const bool s_registered = [] {
    Engine::ResetList::Add([] { s_factories = CoreServiceFactories{}; });
    return true;
  }();
  (void)s_registered;
  return s_factories;
}

}  // namespace PlumekCore
