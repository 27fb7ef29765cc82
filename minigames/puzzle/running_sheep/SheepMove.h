// The running sheep: it runs in place at its starting height while the child drags it sideways.
// - When created: the drag base records the starting positions and depth; the state machine is
//   found; startPosY = the local y.
// - First frame: the stop handler joins GameManagerKhaaShepGame2.OnStopGame when there is a manager;
//   the running sound starts 2.5 s later on a first visit ("PlayRunsound"), at once otherwise.
// - Every frame, unless an instruction plays: a press anywhere sets the drag flag, a release clears
//   it (the sheep's own press and release do the same while canDrag; a release never sends it home).
//   While AllowMove and dragged, FollowMouse; then the local position is pinned to
//   (x, startPosY, 0).
// - FollowMouse: only when the finger's world x lies more than 0.1 inside both screen edges, the
//   sheep moves toward (finger x, finger y, depth) by frame time x Speed of the remaining distance.
// - A trigger contact with "obs1(Clone)" or "obs2(Clone)" runs the hit effect: OnHitObstacle(1), the
//   hit, pop and wrong sounds, PSBird plays, PSHitCow's object shows and plays; both stop 3 s later.
// - The win: AllowMove off, the running sound stops, ACVictory once on ASRun; with a Flag template
//   a flag is made 15 above the sheep (scale / 1.4) and drops to 2.4 above it over 1.5 s
//   (out-bounce), and "stopPlayer" follows 1.85 s after the win; without one stopPlayer runs at once.
// - stopPlayer: "Animation" true on the state machine, the collider off, the skeleton frozen (time
//   scale 0), every particle system below the sheep stopped.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/audio/audio.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/bases/DraggableItem.h"

class SheepMove : public Vennrit::DraggableItem {
  ENG_COMPONENT(SheepMove, Vennrit::DraggableItem)
 public:
  float startPosY = 0.0f;
  bool AllowMove = true;
  float Speed = 1.0f;
  eng::Handle<eng::AudioSource> ASRun;
  std::shared_ptr<eng::AudioClip> ACVictory;
  std::shared_ptr<eng::AudioClip> ACJump;
  eng::Handle<eng::ParticleSystem> PSBird;
  eng::Handle<eng::ParticleSystem> PSHitCow;
  eng::Handle<eng::SkeletonAnimation> SAPlayer;
  eng::Handle<eng::Object> Flag;
  eng::Handle<eng::Animator> animator;
  ActiveLetter activeLetter = ActiveLetter::raa;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;
  void FollowMouse() override;
  void on_pointer_press() override;
  void on_pointer_release() override;
  void on_trigger_enter(const eng::ContactInfo& other) override;

  void PlayRunsound();
  void stopPlayer();
  void HandleOnStopGameChanged(int);
  eng::Routine PlayHitEffect();
  eng::Routine PlayjumpSound();
  void StartPlayjumpSound() { start_routine(PlayjumpSound()); }
  static void reflect(eng::ClassBuilder<SheepMove>& b);
};
