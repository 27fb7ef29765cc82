/*
 * Polls the sliding game's static flags and turns the goal into one stop event and changes of the
 * character's body type. isInvoking is the latch between the two phases: update's first block
 * needs it clear, its last block needs it set.
 */
#include "minigames/kits/sliding/SecondaryMaanager.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"
#include "minigames/kits/hooks/SceneService.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

void SecondaryMaanager::describe(eng::FieldBinder& b) { b.field("isInvoking", isInvoking); }

void SecondaryMaanager::reflect(eng::ClassBuilder<SecondaryMaanager>& b) { b.method("EndGame", &SecondaryMaanager::EndGame); }

void SecondaryMaanager::on_create() { kits::register_service(Instance, this, kits::Duplicate::Quiet); }

void SecondaryMaanager::EndGame() {
  if (isInvoking) return;
  // isInvoking is set only after raise returns.
  OnStopGame.raise(1);
  isInvoking = true;
}

void SecondaryMaanager::update() {
  if (SlidingGameManager::finishedCollecting && !isInvoking) {
    EndGame();
    if (SlidingPlayer* p = eng::world().find_first<SlidingPlayer>()) {
      p->ResumePlayerRunning();
      if (eng::RigidBody* body = p->rb.get()) body->set_body_type(eng::BodyType::Dynamic);
    }
  }
  // Placed after the goal block, so when both flags are set in one frame the body goes Dynamic and
  // then ends Kinematic.
  if (SlidingGameManager::forcePlayerStop && isInvoking)
    if (SlidingPlayer* p = eng::world().find_first<SlidingPlayer>())
      if (eng::RigidBody* body = p->rb.get()) body->set_body_type(eng::BodyType::Kinematic);
}
