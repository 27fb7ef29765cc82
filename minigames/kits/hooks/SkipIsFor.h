// Which tutorial skips a game answers when it names its screen: a skip is for a game on the Game1
// (game1) or Game2 screen of `letter` when the hub's current screen and session letter both match.
#pragma once

#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"

namespace kits {

inline bool skip_is_for(bool game1, ActiveLetter letter) {
  IMinigameHost& g = MinigameHost();
  return g.GetActiveScene() == (game1 ? SceneName::Game1 : SceneName::Game2) && g.GetActiveLetter() == letter;
}

}  // namespace kits
