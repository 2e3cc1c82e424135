#include "core/bootstrap/core_service_factories.h"

#include "core/utils/process_state.h"

namespace PlumekCore {

CoreServiceFactories& CoreServiceFactories::Get() {
  static Utils::ProcessState<CoreServiceFactories> s_factories;
  return s_factories.Get();
}

}  // namespace PlumekCore
