#include "minigames/kits/samples/KitSampleHost.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/world.h"
#include "framework/GlobalManager.h"
#include "framework/PermanentPrefsController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/TransitionController.h"

using PT = PermanentPrefsController::ProgressTracker;

void KitSampleHost::on_create() {
  if (island >= 0 && island <= 4) PT::SetIslandProgress(island);
  GlobalManager* hub = GlobalManager::Instance();
  if (!hub) {
    auto prefab = eng::resources().load<eng::Prefab>(kRootPrefab);
    if (!prefab) {
      eng::log_error(std::string("KitSampleHost: no hub and no prefab ") + kRootPrefab, path());
      return;
    }
    if (eng::Object* root = eng::world().instantiate(*prefab)) {
      root->set_name("GlobalManager");  // as the splash names it, so paths match the path's
      hub = root->get_component<GlobalManager>();
    }
    if (!hub) hub = GlobalManager::Instance();
    if (!hub) {
      eng::log_error(std::string("KitSampleHost: ") + kRootPrefab + " has no GlobalManager", path());
      return;
    }
  }
  if (TransitionController* t = hub->transitionController.get()) t->currentSceneIndex = static_cast<int>(slot);
  if (RuntimePrefsController* p = GlobalManager::Prefs()) p->SetActiveLetter(letter);
  const int at = PT::GetIslandProgress();
  if (firstVisit) PT::ResetScreenTutorial(at, static_cast<int>(slot), static_cast<int>(letter));
  else if (repeatVisit) PT::SetScreenTutorialSeen(at, static_cast<int>(slot), static_cast<int>(letter));
}
