// The camel slide's runner and its letter pickup.
// - GeemCamelSlidingPlayer: the kit's character with its own physics and late steps. JumpGAF is the
//   rolling art, taken at the first frame. Every physics step unless an instruction plays: after the
//   goal, airborne clears canJump for good (and nothing more), grounded hides the rolling art; then,
//   before the jump's end and with canJump, the body moves by step x vx x 2 in x and lifts by
//   jumpForce x step x the jump's remaining fraction, running art hidden, rolling art shown; else
//   jumping clears. Late step: the kit's tilt, without the running clip's speed and the Stop flag.
// - SlidingCollectableItemGeemGame2: taken by the runner, it counts with the manager, hides its frame,
//   turns its collider off, plays clip on AS and ASDrink and sends a chest trail of 1 s; it stays
//   takeable after the goal (its per-frame step does nothing).
#pragma once

#include "minigames/kits/sliding/SlidingItems.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

class GeemCamelSlidingPlayer : public SlidingPlayer {
  ENG_COMPONENT(GeemCamelSlidingPlayer, SlidingPlayer)
 public:
  eng::Handle<eng::Object> JumpGAF;
  bool canJump = true;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void AddForceBackward() override;
  void on_physics_step() override;
  void late_update() override;
};

class SlidingCollectableItemGeemGame2 : public SlidingCollectableItem {
  ENG_COMPONENT(SlidingCollectableItemGeemGame2, SlidingCollectableItem)
 public:
  eng::Handle<eng::AudioSource> ASDrink;

  void describe(eng::FieldBinder& b) override;
  void update() override {}

 protected:
  void collect() override;
};
