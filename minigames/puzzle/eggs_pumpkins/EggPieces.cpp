/*
 * Handles what a falling egg meets on its way down: a zone can throw it back up, the ground sorts
 * it by its EggType mark, and the egg's own component drives its audio source. The ground reaches
 * that sound component through the egg it was handed, so no scene link between them is needed.
 * Physics callbacks start the work; BreakEgg is the one part that runs across frames, so it holds
 * handles instead of raw pointers.
 */
#include "minigames/puzzle/eggs_pumpkins/EggPieces.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/puzzle/eggs_pumpkins/CatchChecks.h"

// ---- DaGame1Ground ----

void DaGame1Ground::on_collision_enter(const eng::Collision& c) {
  eng::Object* egg = nullptr;
  // egg is filled in by this call and may be dereferenced below because a null type has already
  // returned.
  const EggType* type = eggs_pumpkins::caught_item(*this, c, egg);
  if (!type) return;
  eng::RigidBody* body = egg->get_component<eng::RigidBody>();
  if (type->GetEggType() != TypeE::TrueEgg) {
    if (eng::Collider* col = egg->get_component<eng::Collider>()) col->set_enabled(false);
    if (body) body->add_force({0.0f, -20.0f});
    return;
  }
  if (body) body->set_simulated(false);
  if (SoundFallingDa* s = egg->get_component<SoundFallingDa>()) s->PlayHitGround();
  start_routine(BreakEgg(eng::Handle<eng::Object>(egg)));
}

eng::Routine DaGame1Ground::BreakEgg(eng::Handle<eng::Object> egg) {
  eng::Object* e = egg.get();
  if (!e) co_return;
  for (eng::Renderer* r : e->get_components_in_children<eng::Renderer>(true)) r->set_enabled(false);
  eng::Handle<eng::Object> broken;
  if (eng::Object* tmpl = EggBreak.get()) {
    eng::Object* o = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at(e->transform().position()));
    // The copy is switched on explicitly, so the EggBreak template itself may be kept inactive.
    o->set_active(true);
    broken = eng::Handle<eng::Object>(o);
  }
  co_await eng::Seconds{1.0f};
  eng::log_info("BreakEgg");
  // The copy is looked up again after the wait, since the scene may have dropped it during that
  // second.
  if (eng::Object* o = broken.get()) eng::tweens().scale(o->transform(), eng::Vec3{0, 0, 0}, 1.0f);
}

// ---- FallingTriggerDaa ----

void FallingTriggerDaa::on_trigger_enter(const eng::ContactInfo& c) {
  if (!ChangePhysics || !c.body) return;
  // The velocity is replaced, not added to, so the fall speed and any sideways drift are lost.
  c.body->set_velocity({0.0f, 2.0f});
}

// ---- SoundFallingDa ----

void SoundFallingDa::describe(eng::FieldBinder& b) {
  b.field("AS", AS);
  b.field("FallingDa", FallingDa);
  b.field("HitGround", HitGround);
  b.field("HitGround2", HitGround2);
}

void SoundFallingDa::reflect(eng::ClassBuilder<SoundFallingDa>& b) {
  b.method("PlayFallinSound", &SoundFallingDa::PlayFallinSound)
      .method("PlayHitGround", &SoundFallingDa::PlayHitGround)
      .method("PlayHitGround2", &SoundFallingDa::PlayHitGround2)
      .method("StopFallinSound", &SoundFallingDa::StopFallinSound);
}

// Replaces whatever describe bound to AS. On an object without a source AS ends up null, and Play
// and StopOnContact then do nothing.
void SoundFallingDa::on_first_frame() { AS = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>()); }

void SoundFallingDa::Play(const std::shared_ptr<eng::AudioClip>& clip) {
  eng::AudioSource* s = AS.get();
  if (!s) return;
  s->set_clip(clip);
  s->play();
}

void SoundFallingDa::StopOnContact() {
  eng::AudioSource* s = AS.get();
  if (!s) return;
  s->set_clip(FallingDa);
  s->stop();
}

// ---- MiniGame::GiraffeScreenShake ----

void MiniGame::GiraffeScreenShake::MakeScreenShake() {
  eggs_pumpkins::shake_once(shake_, transform(), 0.35f, {0.1f, 0.1f, 0.0f}, 30, 90.0f, eng::kDefaultEase);
}
