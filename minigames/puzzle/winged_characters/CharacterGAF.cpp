/*
 * Answers a tap on a winged character. SelectCharacter works on the CharacterGAF of its own
 * object: it plays the right or wrong response, then removes the letter and switches the collider
 * off. IsCowHaveTrueAnswer picks the branch, so it must be set before the tap.
 */
#include "minigames/puzzle/winged_characters/CharacterGAF.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"

void CharacterGAF::describe(eng::FieldBinder& b) {
  ThisGAF::describe(b);
  b.field("LetterPos", LetterPos);
  b.field("IsCowHaveTrueAnswer", IsCowHaveTrueAnswer);
}

void CharacterGAF::reflect(eng::ClassBuilder<CharacterGAF>& b) {
  b.method("EnableEagleCollider2D", &CharacterGAF::EnableEagleCollider2D);
}

void CharacterGAF::on_first_frame() {
  ThisGAF::on_first_frame();
  Box = eng::Handle<eng::Collider>(object()->get_component<eng::BoxCollider>());
}

// Has no effect before the first frame, when Box is filled, or on an object without a box
// collider.
void CharacterGAF::EnableEagleCollider2D(bool flag) {
  if (eng::Collider* c = Box.get()) c->set_enabled(flag);
}

void CharacterGAF::DropLetter() {
  if (eng::Object* l = CurrentLetter.get()) eng::world().destroy(l);
  // With the handle reset, a second call does nothing.
  CurrentLetter.reset();
}

void SelectCharacter::on_first_frame() {
  ThisCharacter = eng::Handle<CharacterGAF>(object()->get_component<CharacterGAF>());
}

// A missing sound, score or particle manager drops only its own part of the response; the closing
// steps at the end still run.
void SelectCharacter::OnClicked() {
  CharacterGAF* ch = ThisCharacter.get();
  if (!ch) return;
  SoundManagerBaaGame1* sound = SoundManagerBaaGame1::Ins.get();
  if (sound) sound->StopMooCowSoundSFX();
  IMinigameHost& g = MinigameHost();
  if (ch->IsCowHaveTrueAnswer) {
    if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) m->AddScore();
    const eng::Vec3 p = ch->transform().position();
    g.CollectToChest({p.x, p.y}, 2.35f);
    ch->PlayGAF("CloseWings");
    if (sound) {
      sound->PlayCrrectSFX();
      sound->PlayLetterSound();
    }
    if (eng::ParticleSystem* ps = PSPop.get()) ps->play();
  } else {
    ch->PlayGAF("CloseWings");
    if (sound) sound->PlayincorrectSFX();
    g.OnIncorrect(1);
    if (ParticleManager* pm = ParticleManager::Ins.get()) {
      const eng::Transform* at = ch->LetterPos.get();
      // Without a letter point the particle appears at the character itself.
      pm->PlayParticleSelectIncurrect(at ? at->position() : ch->transform().position());
    }
  }
  ch->answered = true;
  ch->DropLetter();
  // OnClicked does not test answered, so switching the collider off is what keeps a second tap
  // from scoring the same letter again.
  ch->EnableEagleCollider2D(false);
}
