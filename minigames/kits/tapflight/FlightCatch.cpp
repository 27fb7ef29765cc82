/*
 * Handles trigger contacts for the letters, obstacles and flowers a flyer meets. Each contact is
 * turned into calls on the host, sounds, particles and score, after which letters and obstacles
 * switch off their own collider, while flowers can be touched again and again. Letters and flowers
 * react to any collider, obstacles only to one with a TapContrroller.
 */
#include "minigames/kits/tapflight/FlightCatch.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/tapflight/Game1ManagerFaa.h"
#include "minigames/kits/tapflight/TapContrroller.h"

// ---- SelectLetter ----

void SelectLetter::describe(eng::FieldBinder& b) {
  b.field("PM", PM);
  b.field("HaveChilds", HaveChilds);
}

// Replaces any PM bound in the scene with the first ParticleManager found in the world.
void SelectLetter::on_first_frame() { PM = eng::Handle<ParticleManager>(eng::world().find_first<ParticleManager>()); }

void SelectLetter::on_trigger_enter(const eng::ContactInfo&) {
  // Set before any effect runs, so a second collider entering during the letter's last second
  // cannot score or count as a mistake again.
  if (answered_) return;
  answered_ = true;
  const eng::Vec3 pos = transform().position();
  IMinigameHost& g = MinigameHost();
  SoundManagerFaaGame1* sounds = SoundManagerFaaGame1::Ins.get();
  AnswerType* answer = object()->get_component<AnswerType>();
  // A letter without an AnswerType counts as wrong.
  if (!answer || answer->GetAnswerType() != TypeAnswer::True) {
    if (sounds) sounds->PlayincorrectSFX();
    if (ParticleManager* pm = PM.get()) pm->PlayParticleSelectIncurrect(pos);
    g.OnIncorrect(1);
    eng::log_info("False");
  } else {
    g.CollectToChest({pos.x, pos.y}, 2.5f);
    eng::log_info("True");
    answer->PlaySoundAnswer();
    if (sounds) sounds->PlayCorrectSFX();
    if (Game1ManagerFaa* m = Game1ManagerFaa::Instance.get()) m->AddScore();
    if (ParticleManager* pm = PM.get()) pm->PlayParticleSelectCurrect(pos);
  }
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
  const std::vector<eng::SpriteRenderer*> sprites = object()->get_components_in_children<eng::SpriteRenderer>();
  if (eng::SpriteRenderer* own = object()->get_component<eng::SpriteRenderer>()) own->set_enabled(false);
  // The list covers the object and its children, so when the letter's own sprite comes first,
  // index 1 is the first one below it. The size test covers a letter whose children carry no
  // sprite.
  if (HaveChilds && !transform().children().empty() && sprites.size() > 1) sprites[1]->set_enabled(false);
  // Called by its registered name, so the string must match the one in reflect. The letter stays
  // in the world, without collider and own sprite, for that second.
  invoke("DDestroy", 1.0f);
}

void SelectLetter::DDestroy() { eng::world().destroy(object()); }

void SelectLetter::PlayParticleGameSound() {
  if (SoundManagerFaaGame1* s = SoundManagerFaaGame1::Ins.get()) s->PlayParticleGameSound();
}

// ---- HitObstacle ----

void HitObstacle::describe(eng::FieldBinder& b) {
  b.field("AS", AS);
  b.field("P1", P1);
  b.field("P2", P2);
  b.field("SR", SR);
}

void HitObstacle::on_trigger_enter(const eng::ContactInfo& other) {
  TapContrroller* flyer = other.get_component<TapContrroller>();
  if (!flyer) return;
  MinigameHost().OnHitObstacle(1);
  flyer->HitAnimation();
  if (eng::AudioSource* a = AS.get()) a->play();
  if (eng::ParticleSystem* p = P1.get()) p->play();
  if (eng::ParticleSystem* p = P2.get()) p->play();
  if (eng::SpriteRenderer* r = SR.get()) r->object()->set_active(false);
  // There is no answered flag here; switching off the collider is what keeps one obstacle from
  // counting again.
  if (eng::Collider* c = object()->get_component<eng::Collider>()) c->set_enabled(false);
}

// ---- Shake, SelectFlower ----

void Shake::Shakee() {
  eng::tweens().shake_scale(transform(), 0.3f, eng::Vec3{0, 0.2f, 0}, 10, 0, true);
  eng::tweens().shake_rotation(transform(), 0.3f, eng::Vec3{-50, 0, 0}, 10, 0, true);
}

void SelectFlower::on_trigger_enter(const eng::ContactInfo&) {
  eng::Transform* parent = transform().parent();
  // A flower at the root of the scene has no parent to shake and ignores the contact.
  if (!parent) return;
  if (Shake* s = parent->object()->get_component<Shake>()) s->Shakee();
}
