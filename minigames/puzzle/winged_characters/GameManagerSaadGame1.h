// The winged characters game's manager: the cow mouths manager for the letter sadd.
// - First frame: on a first visit "test" is logged before the instruction; the rest is the base's
//   (skip subscription, EnableChest(main, 100, 10), start signal or instruction) with sadd.
// - callBack marks sadd's screen seen.
// - When disabled only the skip handler leaves: the registration ends with the manager object (a
//   destroyed manager never reads as registered).
#pragma once

#include "minigames/kits/letter_row/BaaGame1Manager.h"

class GameManagerSaadGame1 : public BaaGame1Manager {
  ENG_COMPONENT(GameManagerSaadGame1, BaaGame1Manager)
 public:
  void on_first_frame() override;
  void callBack() override;
  void on_disable() override { skip_.leave(); }

 protected:
  ActiveLetter Letter() const override { return ActiveLetter::sadd; }
};
