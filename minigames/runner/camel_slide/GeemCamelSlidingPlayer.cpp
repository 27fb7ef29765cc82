/*
 * Gives the kit's sliding player the camel's jump, moved by hand in the physics step. Each step
 * first deals with the reached goal, then either carries the jump on until endTime or clears
 * jumping. The tilt follows in the late step.
 */
#include "minigames/runner/camel_slide/GeemCamelSlidingPlayer.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/sliding/SlidingGameManager.h"

void GeemCamelSlidingPlayer::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("canJump", canJump);
}

void GeemCamelSlidingPlayer::on_first_frame() { JumpGAF = rollingAnim; }

void GeemCamelSlidingPlayer::AddForceBackward() {
  if (eng::RigidBody* body = rb.get()) body->add_force(FORCE * -100.0f);
}

void GeemCamelSlidingPlayer::on_physics_step() {
  if (InstructionPlays()) return;
  if (SlidingGameManager::finishedCollecting) {
    // The early return leaves jumping and the art as they are; clearing canJump keeps later steps
    // out of the jump branch.
    if (!SlidingPlayer::IsGroundedGlobal) {
      canJump = false;
      return;
    }
    Show(rollingAnim, false);
  }
  const float now = eng::Time::now();
  eng::RigidBody* body = rb.get();
  if (now < endTime && canJump) {
    if (body) {
      const eng::Vec2 p = body->position();
      const float step = eng::Time::step_time();
      // The lift fades as the jump runs out: with jumpDuration 0.5 and 0.25 s left, rest is 0.5
      // and the step lifts half as much. A zero duration gives no lift instead of a division by
      // zero.
      const float rest = jumpDuration > 0.0f ? (endTime - now) / jumpDuration : 0.0f;
      body->move_position({p.x + step * body->velocity().x * 2.0f, p.y + jumpForce * step * rest});
    }
    Show(RunningAnim, false);
    Show(rollingAnim, true);
  } else {
    jumping = false;
  }
}

void GeemCamelSlidingPlayer::late_update() { Tilt(); }

void SlidingCollectableItemGeemGame2::describe(eng::FieldBinder& b) {
  Super::describe(b);
  b.field("ASDrink", ASDrink);
}

void SlidingCollectableItemGeemGame2::collect() {
  if (SlidingGameManager* m = mngr.get()) m->CollectItem(latter);
  if (eng::SpriteRenderer* f = frame.get()) f->object()->set_active(false);
  // With the collider off, the same letter cannot be collected by a second contact.
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
  if (eng::AudioSource* a = AS.get(); a && clip) a->play_one_shot(clip);
  if (eng::AudioSource* d = ASDrink.get()) d->play();
  const eng::Vec3 at = transform().position();
  MinigameHost().CollectToChest({at.x, at.y}, 1.0f);
}
