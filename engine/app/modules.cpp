// The explicit list of engine modules. Order matters: within each phase modules run in this order.
#include "engine/app/modules.h"
#include "engine/physics/physics.h"
#include "engine/anim/anim_module.h"
#include "engine/audio/audio.h"
#include "engine/tween/tween.h"
#include "engine/services/services_module.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"

namespace eng {

std::vector<std::unique_ptr<EngineModule>> make_engine_modules() {
  std::vector<std::unique_ptr<EngineModule>> m;
  // One line per module, in phase order.
  m.push_back(std::make_unique<PhysicsWorld>());
  m.push_back(std::make_unique<AudioModule>());
  m.push_back(std::make_unique<TweenModule>());
  m.push_back(std::make_unique<AnimationModule>());
  m.push_back(std::make_unique<StoreServicesModule>());
  m.push_back(std::make_unique<RenderModule>());
  m.push_back(std::make_unique<UiModule>());
  return m;
}

}  // namespace eng
