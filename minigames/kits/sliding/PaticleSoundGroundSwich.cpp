/*
 * Drives the sliding character's run loop, landing sound, tap sound and ground dust from the
 * global grounded and stop flags. Control centres on update: its airborne branch builds up
 * Jumpingtime and arms Islanded, and its ground branch uses both in PlayLandingSound before the
 * time is cleared. The collision and trigger callbacks only flip Stopparticle and Islanded, which
 * the next update reads. A stop event from SecondaryMaanager, subscribed on the first frame and
 * dropped on disable, also ends the run loop.
 */
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/utils/Placeholders.h"
#include "minigames/kits/sliding/SecondaryMaanager.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlatformController.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

namespace {

// The collider's object, or the object of the body it belongs to, carries T.
template <class T>
bool Carries(const eng::ContactInfo& c) {
  if (eng::Object* o = c.object(); o && o->get_component<T>()) return true;
  return c.body && c.body->object()->get_component<T>();
}

// A handle that yields no source counts as not playing, so callers that go on to play or stop must
// still check the source themselves.
bool Playing(const eng::Handle<eng::AudioSource>& h) {
  eng::AudioSource* a = h.get();
  return a && a->is_playing();
}

}  // namespace

void PaticleSoundGroundSwich::describe(eng::FieldBinder& b) {
  b.field("particleObject", particleObject);
  b.field("Run", Run);
  b.field("Landing", Landing);
  b.field("camelFalling", camelFalling);
  b.field("ASRun", ASRun);
  b.field("AS2", AS2);
  b.field("LandingAS", LandingAS);
  b.field("SoundWheneClickAS", SoundWheneClickAS);
  b.field("Islanded", Islanded);
  b.field("Stopparticle", Stopparticle);
  b.field("Jumpingtime", Jumpingtime);
}

void PaticleSoundGroundSwich::reflect(eng::ClassBuilder<PaticleSoundGroundSwich>& b) {
  b.method("PlayLandingSound", &PaticleSoundGroundSwich::PlayLandingSound)
      .method("PlayRunSound", &PaticleSoundGroundSwich::PlayRunSound)
      .method("StopRunSound", &PaticleSoundGroundSwich::StopRunSound)
      .method("StopLandingSound", &PaticleSoundGroundSwich::StopLandingSound)
      .method("PlayCamelFallingSound", &PaticleSoundGroundSwich::PlayCamelFallingSound)
      .method("StopCamelFallingSound", &PaticleSoundGroundSwich::StopCamelFallingSound)
      .method("HandleOnStopGameChanged", &PaticleSoundGroundSwich::HandleOnStopGameChanged);
}

void PaticleSoundGroundSwich::on_create() {
  // Returning here leaves ins with its first holder. The comparison with this keeps the holder
  // from destroying itself.
  if (PaticleSoundGroundSwich* first = ins.get(); first && first != this) {
    eng::world().destroy(this);
    return;
  }
  ins = eng::Handle<PaticleSoundGroundSwich>(this);
}

void PaticleSoundGroundSwich::on_first_frame() {
  SecondaryMaanager* relay = SecondaryMaanager::Instance.get();
  // Without a relay at this point nothing is subscribed, and subscribed_ stays false so that
  // on_disable has nothing to remove.
  if (!relay) return;
  eng::Handle<PaticleSoundGroundSwich> self(this);
  // The listener holds a handle, not a raw pointer, and does nothing when the handle no longer
  // yields the component.
  stopToken_ = relay->OnStopGame.add(this, [self](int v) {
    if (PaticleSoundGroundSwich* s = self.get()) s->HandleOnStopGameChanged(v);
  });
  subscribed_ = true;
}

void PaticleSoundGroundSwich::on_disable() {
  if (!subscribed_) return;
  // Cleared before the removal, so a second disable does not hand in the same token again.
  subscribed_ = false;
  if (SecondaryMaanager* relay = SecondaryMaanager::Instance.get()) relay->OnStopGame.remove(stopToken_);
}

void PaticleSoundGroundSwich::HandleOnStopGameChanged(int /*obj*/) {
  eng::log_info("ASRun");
  if (eng::AudioSource* a = ASRun.get()) a->stop();
}

void PaticleSoundGroundSwich::update() {
  const bool grounded = SlidingPlayer::IsGroundedGlobal;
  if (!grounded || SlidingGameManager::forcePlayerStop) {
    // Adds up frame times: 45 frames of 1/60 s add 0.75 s.
    Jumpingtime += eng::Time::dt();
    StopRunSound();
    if (Playing(LandingAS)) StopLandingSound();
    Islanded = true;
    // In the air this hides the dust. In a stop on the ground it passes true, so the dust object
    // is active.
    if (eng::Object* dust = particleObject.get()) dust->set_active(grounded);
    return;
  }
  if (Stopparticle) {
    // Must come before the reset of Jumpingtime below, because the landing volume is computed from
    // it.
    PlayLandingSound();
    PlayRunSound();
  }
  // Reached only on the ground and outside a stop, so a press in the air makes no tap sound.
  if (eng::Input::get().pressed() && !Playing(SoundWheneClickAS))
    if (eng::AudioSource* a = SoundWheneClickAS.get()) a->play();
  if (Stopparticle) {
    if (eng::Object* dust = particleObject.get()) dust->set_active(true);
    Jumpingtime = 0.0f;
  }
}

void PaticleSoundGroundSwich::PlayLandingSound() {
  eng::AudioSource* a = LandingAS.get();
  // While an earlier landing sound still plays, Islanded is left set, so the next ground frame
  // tries again.
  if (!a || a->is_playing() || !Islanded) return;
  // An air time of 0.75 s gives volume 0.5 and 1.5 s gives 1; nothing here limits longer times.
  a->set_volume(Jumpingtime / 1.5f);
  a->play();
  Islanded = false;
}

void PaticleSoundGroundSwich::PlayRunSound() {
  // Called every ground frame, so it starts the source only when idle; an unconditional play would
  // restart the clip each frame.
  if (eng::AudioSource* a = ASRun.get(); a && !a->is_playing()) a->play();
}

void PaticleSoundGroundSwich::StopRunSound() {
  if (eng::AudioSource* a = ASRun.get(); a && a->is_playing()) a->stop();
}

void PaticleSoundGroundSwich::StopLandingSound() {
  if (eng::AudioSource* a = LandingAS.get()) a->stop();
}

void PaticleSoundGroundSwich::PlayCamelFallingSound() {
  if (eng::AudioSource* a = AS2.get(); a && !a->is_playing()) a->play();
}

void PaticleSoundGroundSwich::StopCamelFallingSound() {
  if (eng::AudioSource* a = AS2.get(); a && a->is_playing()) a->stop();
}

void PaticleSoundGroundSwich::on_collision_enter(const eng::Collision& c) {
  // The silence lasts only until the next airborne or stopped frame, in which update sets Islanded
  // again.
  if (Carries<Egnor>(c)) Islanded = false;
  if (Carries<SlidingPlatformController>(c)) Stopparticle = true;
}

void PaticleSoundGroundSwich::on_trigger_enter(const eng::ContactInfo& c) {
  if (Carries<SlidingPlatformController>(c)) Stopparticle = false;
}

void PaticleSoundGroundSwich::on_trigger_exit(const eng::ContactInfo& c) {
  if (Carries<SlidingPlatformController>(c)) Stopparticle = true;
}
