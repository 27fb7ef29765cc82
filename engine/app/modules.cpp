// The explicit list of engine modules. Order matters: within each phase modules run in this order.
#include "engine/app/module.h"
#include "engine/services/services_module.h"

namespace eng {

std::vector<std::unique_ptr<EngineModule>> make_engine_modules() {
  std::vector<std::unique_ptr<EngineModule>> m;
  // One line per module, in phase order.
  m.push_back(std::make_unique<StoreServicesModule>());
  return m;
}

}  // namespace eng
