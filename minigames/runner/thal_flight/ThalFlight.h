// The thal flight: the tap-to-fly family's flyer with its own rotations and trail, and an obstacle
// stream beside the family's letter stream.
// - TapContrrollerThalGame2 (virtual slots: the first-frame step, the per-frame step, the collision
//   step). First frame as the family's flyer, then downRotation z theDownRotation, forwardRotation z
//   theForwardRotation and the turn to z startRot_Z. Every frame, also while an instruction plays:
//   a press (not after the game) sets FirstTapDone and does the family's tap with the ceiling at
//   y 5; after the first tap, before the end and at a time scale of exactly 1, it tilts toward
//   downRotation by tiltSmooth x frame time; at a z angle of 324 or more the three trails play, below
//   it (without a press this frame) they stop; after the end it turns back toward startRot_Z.
//   Collision: the family's step, then z startRot_Z.
// - SpawnbstaclesThalGame2 (virtual slots: the first-frame step, LetterSpawn). First frame: timeer =
//   Delay, the children as spawn points, the tick (first after 2 s, then every SpawnRate), the stop
//   handler (it only cancels the tick). Each tick, unless an instruction plays: a spawn point (one
//   redraw against the last); with a draw above 0.1 and timeer above Delay, Letters[countEggs] flies
//   flat to endPos's x in MoreSlow s and timeer becomes 0; timeer grows by 10 x frame time; countEggs
//   advances, back to 0 with a shuffle past the last but one.
// Our choice (a mend): a spawner without Letters or spawn points logs one error naming the list
// when it starts and skips its ticks.
#pragma once

#include "engine/render/particle_system.h"
#include "minigames/kits/tapflight/SpawnLetters.h"
#include "minigames/kits/tapflight/TapContrroller.h"

class TapContrrollerThalGame2 : public TapContrroller {
  ENG_COMPONENT(TapContrrollerThalGame2, TapContrroller)
 public:
  eng::Handle<eng::ParticleSystem> cornParticals;
  eng::Handle<eng::ParticleSystem> cornParticals2;
  eng::Handle<eng::ParticleSystem> cornParticals3;
  float startRot_Z = -25.0f;
  float theDownRotation = -25.0f;
  float theForwardRotation = 0.0f;
  bool FirstTapDone = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_collision_enter(const eng::Collision& c) override;
  void PlayCornParticals() {}
  static void reflect(eng::ClassBuilder<TapContrrollerThalGame2>& b) {
    b.method("PlayCornParticals", &TapContrrollerThalGame2::PlayCornParticals);
  }

 private:
  void Trails(bool on);
};

class SpawnbstaclesThalGame2 : public SpawnLetters {
  ENG_COMPONENT(SpawnbstaclesThalGame2, SpawnLetters)
 public:
  float MoreSlow = 20.0f;
  float Delay = 0.46f;
  float timeer = 0.0f;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void LetterSpawn() override;
  void HandleOnStopGameChanged(int) { StopSpawn(); }
  static void reflect(eng::ClassBuilder<SpawnbstaclesThalGame2>& b) {
    b.method("LetterSpawn", &SpawnbstaclesThalGame2::LetterSpawn)
        .method("StopSpawn", &SpawnbstaclesThalGame2::StopSpawn)
        .method("HandleOnStopGameChanged", &SpawnbstaclesThalGame2::HandleOnStopGameChanged);
  }
};
