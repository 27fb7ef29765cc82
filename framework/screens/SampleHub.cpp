/*
 * Gives a scene that was started alone a hub to run under. It stores the island first, then finds
 * or creates the hub, and last points that hub at the screen and letter and sets their tutorial
 * flag.
 */
#include "framework/screens/SampleHub.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "framework/PermanentPrefsController.h"
#include "framework/screens/FrameworkHost.h"

namespace {
constexpr const char* kRootPrefab = "Prefabs/Hub/PersistentRoot";
}

bool HostSampleScreen(const eng::Component& who, const SampleScreen& s) {
  using PT = PermanentPrefsController::ProgressTracker;
  const std::string name = who.class_info().name;
  if (s.island >= 0 && s.island <= 4) PT::SetIslandProgress(s.island);
  IFrameworkHost* hub = RegisteredHub();
  if (!hub) {
    auto prefab = eng::resources().load<eng::Prefab>(kRootPrefab);
    if (!prefab) {
      eng::log_error(name + ": no hub and no prefab " + kRootPrefab, who.path());
      return false;
    }
    // The hub registers itself as the root is created.
    if (eng::Object* root = eng::world().instantiate(*prefab))
      root->set_name("GlobalManager");  // as the splash names it, so paths match the path's
    hub = RegisteredHub();
    if (!hub) {
      eng::log_error(name + ": " + kRootPrefab + " has no GlobalManager", who.path());
      return false;
    }
  }
  hub->SetActiveScene(s.slot);
  hub->SetActiveLetter(s.letter);
  // The island is read back from the store, so the flag goes to the stored island when s.island is
  // -1.
  const int at = PT::GetIslandProgress(), slot = static_cast<int>(s.slot), letter = static_cast<int>(s.letter);
  // firstVisit wins when both are set; with neither, the stored flag stays as it is.
  if (s.firstVisit) PT::ResetScreenTutorial(at, slot, letter);
  else if (s.repeatVisit) PT::SetScreenTutorialSeen(at, slot, letter);
  return true;
}
