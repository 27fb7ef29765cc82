#include "minigames/kits/hooks/Neighbours.h"

void AllLilies::AllowMove() {
  if (Selectliliess::FinishedGame) {
    ins.reset();
    return;
  }
  Selectliliess::AllowMove = true;
}

void AllLilies::CancelAllowMove() {
  cancel_invoke("AllowMove");
  AllowMove();
}
