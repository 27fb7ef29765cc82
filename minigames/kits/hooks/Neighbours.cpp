/*
 * Opens the lily pads' input through a shared static switch, unless the game is finished.
 */
#include "minigames/kits/hooks/Neighbours.h"

namespace kits {

void AllLilies::AllowMove() {
  if (Selectliliess::FinishedGame) {
    ins.reset();
    return;
  }
  Selectliliess::AllowMove = true;
}

void AllLilies::CancelAllowMove() {
  // Cancelled first, so the delayed call cannot grant input a second time.
  cancel_invoke("AllowMove");
  AllowMove();
}

}  // namespace kits
