/*
 * Judges the items that reach a catcher and settles the result. The trigger handlers of CheckEggs
 * and CheckPumpkin find the item with caught_item, play the hit sound and start a Check routine.
 * Check reads the item's mark, reacts at once, waits briefly and lets finish score or reject the
 * item and destroy it. The routines hold the item by handle and resolve it again after the wait,
 * because it may have gone in the meantime.
 */
#include "minigames/puzzle/eggs_pumpkins/CatchChecks.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/CatchItems.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/Effects.h"

namespace eggs_pumpkins {

// Looks on the touching object first and then on the one that holds its rigid body, so an item
// whose collider sits on a child is still found. `item` may be set even when the result is null,
// so callers must test the result.
EggType* caught_item(const eng::Component& who, const eng::ContactInfo& c, eng::Object*& item) {
  item = c.object();
  EggType* type = item ? item->get_component<EggType>() : nullptr;
  if (!type && c.body && c.body->object() != item) {
    item = c.body->object();
    type = item->get_component<EggType>();
  }
  // Static scenery (the unseen side walls the catcher slides into) brings no item: ignored quietly.
  if (!type && c.body)
    eng::log_warning_once("no-EggType:" + who.path(),
                          std::string(who.class_info().name) + ": an object without EggType entered; it is ignored",
                          c.object() ? c.object()->path() : who.path());
  return type;
}

void shake_once(eng::Tween& running, eng::Transform& t, float duration, eng::Vec3 strength, int vibrato,
                float randomness, eng::Ease ease) {
  // The previous shake ends first, so two quick catches do not leave two shakes moving the same
  // transform.
  running.kill(true);
  running = eng::tweens().shake_position(t, duration, strength, vibrato, randomness, false, true).ease(ease);
}

namespace {

// Every mark other than TrueEgg counts as wrong.
bool is_wrong(const EggType& t) { return t.GetEggType() != TypeE::TrueEgg; }

// The reaction when the item arrives: a wrong answer is reported, a right one names its letter.
void react(bool wrong) {
  if (wrong) {
    MinigameHost().OnIncorrect(1);
  } else if (SoundManager* s = SoundManager::Ins.get()) {
    s->PlayLetterSound();
  }
}

// The end of a check: a right item bursts into stars under `catcher`, flies to the chest and
// counts; a wrong one bursts with the wrong sound and the screen shake. The item goes either way.
void finish(eng::Object& item, bool wrong, eng::Transform& catcher) {
  // Fetched from the item, so both bursts have to be spawned before the item is destroyed.
  PoffParticels* poof = item.get_component<PoffParticels>();
  SoundManager* sound = SoundManager::Ins.get();
  if (wrong) {
    if (poof) poof->SpawnPoff();
    if (sound) sound->PlayincorrectSFX();
    if (CameraShake* shake = CameraShake::Ins.get()) shake->Shake(0.12f, 0.3f);
    eng::world().destroy(&item);
    return;
  }
  if (poof) poof->SpawnStarPoof(&catcher);
  if (sound) sound->PlayCrrectSFX();
  // The trail to the chest starts at the catcher, not at the item.
  const eng::Vec3 p = catcher.position();
  MinigameHost().CollectToChest({p.x, p.y}, 2.35f);
  eng::world().destroy(&item);
  if (GameManager* m = GameManager::Ins.get()) m->AddScore();
}

void hit_sound() {
  if (SoundManager* s = SoundManager::Ins.get()) s->PlayHitBasketGameSound();
}

}  // namespace
}  // namespace eggs_pumpkins

using namespace eggs_pumpkins;

// ---- CheckEggs ----

void CheckEggs::on_trigger_enter(const eng::ContactInfo& c) {
  eng::Object* item = nullptr;
  if (!caught_item(*this, c, item)) return;
  // The item now follows the catcher, and with its body out of the simulation, physics does not
  // work against the sinking tween in Check.
  item->transform().set_parent(&transform(), true);
  if (eng::RigidBody* body = item->get_component<eng::RigidBody>()) body->set_simulated(false);
  hit_sound();
  start_routine(Check(eng::Handle<eng::Object>(item)));
}

void CheckEggs::on_collision_enter(const eng::Collision& c) {
  eng::Object* item = nullptr;
  if (!caught_item(*this, c, item)) return;
  // A solid bump is not a catch: no Check starts and nothing is scored. The item is freed from its
  // constraints and, if it has a constant force, pushed upward and spun.
  if (eng::RigidBody* body = item->get_component<eng::RigidBody>()) body->clear_constraints();
  if (eng::ConstantForce* f = item->get_component<eng::ConstantForce>()) {
    f->force = {0.0f, 10.0f};
    f->torque = 20.0f;
  }
}

eng::Routine CheckEggs::Check(eng::Handle<eng::Object> GO) {
  eng::Object* item = GO.get();
  const EggType* type = item ? item->get_component<EggType>() : nullptr;
  if (!type) co_return;
  // Decided before the wait, since `type` points into an item that may be gone afterwards.
  const bool wrong = is_wrong(*type);
  react(wrong);
  if (!wrong) shake_once(shake_, transform(), 0.3f, {0.0f, 1.0f / 3.0f, 0.0f}, 20, 0.0f, eng::kDefaultEase);
  const float sink = wrong ? 0.6f : 0.7f;
  // The target height is fixed once: from y 2.0 a right item heads for 1.3 and a wrong one for
  // 1.4. The item is removed after 0.4 s, before the 0.5 s tween is over, so it vanishes while
  // still sinking.
  eng::tweens().move_y(item->transform(), item->transform().position().y - sink, 0.5f);
  co_await eng::Seconds{0.4f};
  if (eng::Object* o = GO.get()) finish(*o, wrong, transform());
}

// ---- CheckPumpkin ----

void CheckPumpkin::on_trigger_enter(const eng::ContactInfo& c) {
  eng::Object* item = nullptr;
  if (!caught_item(*this, c, item)) return;
  // Unlike CheckEggs, this neither attaches the item nor stops its body, so it keeps moving until
  // Check removes it.
  hit_sound();
  start_routine(Check(eng::Handle<eng::Object>(item)));
}

eng::Routine CheckPumpkin::Check(eng::Handle<eng::Object> GO) {
  eng::Object* item = GO.get();
  const EggType* type = item ? item->get_component<EggType>() : nullptr;
  if (!type) co_return;
  const bool wrong = is_wrong(*type);
  // The basket shakes for right and wrong items alike; without a basket only the shake is skipped.
  if (eng::Transform* basket = Basket.get())
    shake_once(shake_, *basket, 0.5f, {0.0f, 0.5f, 0.0f}, 10, 0.0f, eng::Ease::OutSine);
  react(wrong);
  co_await eng::Seconds{0.18f};
  if (eng::Object* o = GO.get()) finish(*o, wrong, transform());
}
