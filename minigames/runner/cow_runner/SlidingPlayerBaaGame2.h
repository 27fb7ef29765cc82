// The cow runner's player cow: a dragged object steered sideways by a finger held anywhere.
// - Created: startPosY = its local height (kept for the whole run), animator = its own Animator.
// - Every frame, unless an instruction plays: a press anywhere sets mouseDown, a release clears it;
//   with AllowMove and mouseDown it follows the pointer (FollowMouse); then its local position is put
//   back to (x, startPosY, 0).
// - FollowMouse: only while the pointer's world x lies strictly inside the screen's edges less 0.1
//   does worldPos take the pointer's x and y (its z kept) and the cow move to the linear blend toward
//   it at frame time x Speed; outside that band it keeps its place.
// - A press on its own collider also sets mouseDown; a release clears it and never sends it home.
// - A trigger contact with an object named exactly "Cow" starts PlayHitEffect: the hit, pop and wrong
//   sounds, PSBird, PSHitCow (activated), both stopped 3 s later. Nothing is counted.
// - The stop: no more steering, ASRun stops and plays ACVictory (when set) at volume 1; with a Flag a
//   copy falls from 15 above the cow to 2.4 above in 1.75 s and the cow comes to rest 1.85 s later
//   ("stopPlayer"), without one at once. At rest: the animator's "Animation" is true, its collider is
//   off, SAPlayer's time scale is 0 and every particle system on it and below it stops.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/routine/routine.h"
#include "framework/bases/DraggableItem.h"

namespace eng {
class Animator;
class ParticleSystem;
class SkeletonAnimation;
}  // namespace eng

class SlidingPlayerBaaGame2 : public Vennrit::DraggableItem {
  ENG_COMPONENT(SlidingPlayerBaaGame2, Vennrit::DraggableItem)
 public:
  float startPosY = 0.0f;
  bool AllowMove = true;
  float Speed = 1.0f;
  eng::Handle<eng::ParticleSystem> PSBird;
  eng::Handle<eng::ParticleSystem> PSHitCow;
  eng::Handle<eng::AudioSource> ASRun;
  std::shared_ptr<eng::AudioClip> ACVictory;
  eng::Handle<eng::SkeletonAnimation> SAPlayer;
  eng::Handle<eng::Object> Flag;
  eng::Handle<eng::Animator> animator;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;
  void FollowMouse() override;
  void on_pointer_press() override;
  void on_pointer_release() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;

  eng::Routine PlayHitEffect();
  void HandleOnStopGameChanged(int);
  void stopPlayer();
  static void reflect(eng::ClassBuilder<SlidingPlayerBaaGame2>& b);
};
