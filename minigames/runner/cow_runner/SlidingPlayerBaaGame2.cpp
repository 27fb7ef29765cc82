/*
 * Steers the player along one fixed row and plays its reactions to a hit and to the end of the
 * game. Input callbacks only set mouseDown; update reads that flag with AllowMove and passes
 * FollowMouse on as the step to run. The manager's stop clears AllowMove, and stopPlayer brings
 * the runner to rest.
 */
#include "minigames/runner/cow_runner/SlidingPlayerBaaGame2.h"

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "minigames/kits/sliding/RunnerFinish.h"
#include "minigames/runner/cow_runner/GameManagerBaaGame2.h"

void SlidingPlayerBaaGame2::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("startPosY", startPosY);
  b.field("AllowMove", AllowMove);
  b.field("Speed", Speed);
  b.field("PSBird", PSBird);
  b.field("PSHitCow", PSHitCow);
  b.field("ASRun", ASRun);
  b.field("ACVictory", ACVictory);
  b.field("SAPlayer", SAPlayer);
  b.field("Flag", Flag);
}

void SlidingPlayerBaaGame2::reflect(eng::ClassBuilder<SlidingPlayerBaaGame2>& b) {
  b.method("stopPlayer", &SlidingPlayerBaaGame2::stopPlayer)
      .method("HandleOnStopGameChanged", &SlidingPlayerBaaGame2::HandleOnStopGameChanged);
}

void SlidingPlayerBaaGame2::on_create() {
  Super::on_create();
  // Replaces any value the field already held, so the row is wherever the object stands when it is
  // created.
  startPosY = transform().local_position().y;
  animator = eng::Handle<eng::Animator>(object()->get_component<eng::Animator>());
}

void SlidingPlayerBaaGame2::on_first_frame() {
  GameManagerBaaGame2::JoinStop(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void SlidingPlayerBaaGame2::update() {
  if (GameManagerBaaGame2::TutorialPlays()) return;
  // The shared helper gets the row height as well as the follow step, because FollowMouse may also
  // change y.
  kits::SteerAlongRow(transform(), mouseDown, AllowMove, startPosY, [this] { FollowMouse(); });
}

void SlidingPlayerBaaGame2::FollowMouse() { kits::EaseTowardPointer(transform(), Speed, 0.1f, mousePos, worldPos); }

void SlidingPlayerBaaGame2::on_pointer_press() {
  if (canDrag) mouseDown = true;
}

void SlidingPlayerBaaGame2::on_pointer_release() {
  if (canDrag) mouseDown = false;
}

void SlidingPlayerBaaGame2::on_trigger_enter(const eng::ContactInfo& c) {
  // Every matching contact starts its own routine, so a second hit does not wait for the first
  // effect to finish.
  if (c.name() == "Cow") start_routine(PlayHitEffect());
}

eng::Routine SlidingPlayerBaaGame2::PlayHitEffect() { return kits::RunnerHitEffect(PSBird, PSHitCow); }

// Steering is switched off first, because the runner comes to rest only when the flag helper calls
// stopPlayer.
void SlidingPlayerBaaGame2::HandleOnStopGameChanged(int) {
  AllowMove = false;
  kits::RunnerStopSound(ASRun.get(), ACVictory);
  kits::DropFlag(*this, Flag.get(), 1.0f, 1.75f, eng::Ease::Linear, [this] { stopPlayer(); });
}

void SlidingPlayerBaaGame2::stopPlayer() {
  kits::RestRunner(*object(), animator.get(), SAPlayer.get(), true);
}
