// The hub for a scene started on its own (`--scene Kit_X`, a slot row): it makes the scene one of
// the hub's screens, so instructions, skips, the chest and the end run as they do on the path.
#pragma once

#include "framework/Enums.h"

namespace eng {
class Component;
}

struct SampleScreen {
  SceneName slot = SceneName::Game1;
  ActiveLetter letter = ActiveLetter::ba;
  // The screen's tutorial is due (cleared with the store's own reset of a screen's tutorial).
  bool firstVisit = false;
  // Without firstVisit: the screen's tutorial counts as seen, as after an earlier visit.
  bool repeatVisit = false;
  // 0 to 4: the island progress before the hub's root exists; -1 keeps the stored island.
  int island = -1;
};

// With no hub in the world, the persistent root is created from "Prefabs/Hub/PersistentRoot" (the
// prefab the splash places); then the scene flow's current screen becomes `slot` and the session's
// letter `letter`, and the tutorial flag of (island, slot, letter) is set as asked. A hub already
// present is used as it is. Without the prefab (or a hub on it), one error names `who`'s class and
// the prefab, and the scene runs without a hub. Returns whether a hub serves the scene.
bool HostSampleScreen(const eng::Component& who, const SampleScreen& s);
