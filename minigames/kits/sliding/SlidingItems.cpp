/*
 * Turns the character's contacts with letters and obstacles into score, sound and knock-back. A
 * letter is taken through its trigger: collect reports to the manager and sends a trail to the
 * chest, while the manager's static goal flag, polled each frame, hides the letters that remain.
 * An obstacle works through solid collisions: the first contact leads to HitEffict, which starts
 * SetOffCollider, and lasting contact pushes the character off step by step. Both rely on the mngr
 * handle that the segment sets when it places them. The kits functions offer the pickup in pieces
 * for derived letters.
 */
#include "minigames/kits/sliding/SlidingItems.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

namespace {

// A substring match, so an object whose name carries extra text before or after still counts as
// the character.
bool IsCharacter(const eng::ContactInfo& c) { return c.name().find("SlidingCharacter") != std::string::npos; }

}  // namespace

void SlidingCollectableItem::describe(eng::FieldBinder& b) {
  b.field("frame", frame);
  b.field("PlayPS", PlayPS);
  b.field("ps", ps);
  b.field("clip", clip);
  b.field("AS", AS);
  b.field("latter", latter);
  b.field("particleColor", particleColor);
}

void SlidingCollectableItem::on_trigger_enter(const eng::ContactInfo& c) {
  if (IsCharacter(c)) collect();
}

void SlidingCollectableItem::collect() {
  if (SlidingGameManager* m = mngr.get()) m->CollectItem(latter);
  if (eng::SpriteRenderer* f = frame.get()) f->object()->set_active(false);
  // With the collider off the character cannot enter the same letter again, so it is counted once.
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
  if (PlayPS)
    if (eng::ParticleSystem* p = ps.get()) p->play();
  if (eng::AudioSource* a = AS.get(); a && clip) a->play_one_shot(clip);
  const eng::Vec3 pos = transform().position();
  MinigameHost().CollectToChest({pos.x, pos.y}, 1);
}

// Also catches letters that a segment places after the goal: they hide at their first update.
void SlidingCollectableItem::update() {
  if (SlidingGameManager::finishedCollecting) object()->set_active(false);
}

namespace kits {

// Unlike collect, this neither hides the frame nor switches off the collider; the caller has to
// prevent a second pickup. The returned position can be handed to PopInPlace, which hides the
// frame.
eng::Vec3 CollectWithWhip(SlidingCollectableItem& item, eng::AudioSource* whip, const std::shared_ptr<eng::AudioClip>& pick,
                          bool playPs) {
  if (whip) whip->play();
  if (SlidingGameManager* m = item.mngr.get()) m->CollectItem(item.latter);
  if (playPs)
    if (eng::ParticleSystem* p = item.ps.get()) p->play();
  if (eng::AudioSource* a = item.AS.get()) {
    if (item.clip) a->play_one_shot(item.clip);
    if (pick) a->play_one_shot(pick);
  }
  const eng::Vec3 at = item.transform().position();
  MinigameHost().CollectToChest({at.x, at.y}, 1.0f);
  return at;
}

void PopInPlace(SlidingCollectableItem& item, eng::Vec3 at) {
  if (eng::SpriteRenderer* f = item.frame.get()) f->object()->set_active(false);
  // SlidingCollectableItem declares no "Destroyy", nor the "SetActiveFalse" used by
  // LeaveAfterGoal; the deriving item has to provide both under exactly these names.
  item.invoke("Destroyy", 1.0f);
  if (SoundManager* s = SoundManager::Ins.get()) s->PlayCrrectSFX();
  if (ParticleManager* p = ParticleManager::Ins.get()) p->PlayParticleSelectCurrect(at);
}

void LeaveAfterGoal(SlidingCollectableItem& item) {
  if (PaticleSoundGroundSwich* s = PaticleSoundGroundSwich::ins.get()) {
    if (eng::AudioSource* a = s->LandingAS.get()) a->set_enabled(false);
    if (eng::AudioSource* a = s->ASRun.get()) a->set_enabled(false);
  }
  // Asked every frame; the first request stands.
  if (!item.is_invoking("SetActiveFalse")) item.invoke("SetActiveFalse", 0.9f);
}

}  // namespace kits

void SlidingObstacle::describe(eng::FieldBinder& b) {
  b.field("tutorialObstacle", tutorialObstacle);
  b.field("sr", sr);
  b.field("ps", ps);
  b.field("Hit", Hit);
  b.field("IsNotAllowDestroyOnTouch", IsNotAllowDestroyOnTouch);
  b.field("Hitcount", Hitcount);
  b.field("timer", timer);
  b.field("moveBackword", moveBackword);
  b.field("MaxNumDamegee", MaxNumDamegee);
}

void SlidingObstacle::reflect(eng::ClassBuilder<SlidingObstacle>& b) {
  b.method("IsTutorialPlaying", &SlidingObstacle::IsTutorialPlaying).method("HitEffict", &SlidingObstacle::HitEffict);
}

void SlidingObstacle::on_first_frame() {
  invoke("IsTutorialPlaying", 0.1f);
  col_ = eng::Handle<eng::Collider>(object()->get_component<eng::Collider>());
  rb_ = eng::Handle<eng::RigidBody>(object()->get_component<eng::RigidBody>());
}

// Answers nothing despite its name: it is the delayed check that on_first_frame requests by
// string, and it leaves obstacles without tutorialObstacle alone.
void SlidingObstacle::IsTutorialPlaying() {
  if ((!MinigameHost().IsTutorialPlaying()) && tutorialObstacle) object()->set_active(false);
}

void SlidingObstacle::on_collision_enter(const eng::Collision& c) {
  // Stands before the name check, so touching the ground or another object makes the body
  // kinematic too.
  if (eng::RigidBody* b = rb_.get()) b->set_body_type(eng::BodyType::Kinematic);
  if (!IsCharacter(c)) return;
  MinigameHost().OnHitObstacle(1);
  if (eng::Object* other = c.object())
    if (SlidingPlayer* p = other->get_component<SlidingPlayer>()) p->DisplayStarsOverHead();
  if (SlidingGameManager* m = mngr.get())
    if (SlidingPlayer* p = m->player.get()) p->AddForceBackward();
  HitEffict();
}

// Hitcount rises last, so the Spent test sees earlier touches only. With MaxNumDamegee at 3,
// touches one to three find 0, 1 and 2 and the obstacle stays; the fourth finds 3 and hides it.
// Spent tests for equality, so a count that starts above the maximum never removes the obstacle.
void SlidingObstacle::HitEffict() {
  if (Spent()) {
    if (eng::Collider* c = col_.get()) c->set_enabled(false);
    if (eng::SpriteRenderer* s = sr.get()) s->set_enabled(false);
  }
  if (eng::ParticleSystem* p = ps.get()) p->play();
  if (SlidingGameManager* m = mngr.get())
    if (eng::AudioSource* a = m->AS.get(); a && Hit) a->play_one_shot(Hit);
  start_routine(SetOffCollider());
  Hitcount += 1;
}

// The pause gives the knock-back time to carry the character clear before the obstacle can hit
// again. A spent obstacle leaves early and so never gets its collider back.
eng::Routine SlidingObstacle::SetOffCollider() {
  if (Spent()) {
    if (eng::Collider* c = col_.get()) c->set_enabled(false);
    if (eng::RigidBody* b = rb_.get()) b->set_body_type(eng::BodyType::Dynamic);
    co_return;
  }
  if (eng::Collider* c = col_.get()) c->set_enabled(false);
  co_await eng::Seconds{0.9};
  // The handle is read again because the collider may have gone during the wait.
  if (eng::Collider* c = col_.get()) c->set_enabled(true);
}

// Spaces the pushes by adding up dt: with a dt of 0.02 the timer reaches 0.06 after three calls
// and the fourth pushes. Leaving contact does not reset it, so the next contact goes on from the
// old value.
void SlidingObstacle::on_collision_stay(const eng::Collision& c) {
  if (!IsCharacter(c)) return;
  if (timer > 0.05f) {
    if (eng::Object* other = c.object()) {
      eng::Transform& t = other->transform();
      // Right is back up the course. A moveBackword of 2 eases the character by (2, 1); 0 or less
      // gives a flat step of (1, 0).
      const eng::Vec3 away = moveBackword > 0.0f ? eng::Vec3::up() + eng::Vec3::right() * moveBackword : eng::Vec3::right();
      eng::tweens().move(t, t.position() + away, 0.1f);
    }
    timer = 0.0f;
  }
  timer += eng::Time::dt();
}
