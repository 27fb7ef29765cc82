/*
 * Judges a tap on a cow by the flag its current opening wrote, and reports the result to score,
 * sounds and effects. It then leaves flags on the cow that the row's waiting routines read.
 */
#include "minigames/puzzle/cow_mouths/SelectCow.h"

#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"
#include "minigames/kits/letter_row/SoundManagerBaaGame1.h"

void SelectCow::on_first_frame() { ThisCow = eng::Handle<CowBaaGame>(object()->get_component<CowBaaGame>()); }

void SelectCow::OnClicked() {
  CowBaaGame* cow = ThisCow.get();
  if (!cow) return;
  SoundManagerBaaGame1* sound = SoundManagerBaaGame1::Ins.get();
  // Sounds are optional: without a sound manager the answer is still judged and counted.
  if (sound) sound->StopMooCowSoundSFX();
  IMinigameHost& g = MinigameHost();
  if (cow->IsCowHaveTrueAnswer) {
    if (BaaGame1Manager* m = BaaGame1Manager::Ins.get()) m->AddScore();
    const eng::Vec3 p = cow->transform().position();
    g.CollectToChest({p.x, p.y}, 2.35f);
    cow->PlayCowReactRightAnimation();
    cow->IsCowSelected = true;
    if (sound) {
      sound->PlayCrrectSFX();
      sound->PlayLetterSound();
    }
  } else {
    cow->PlayCowReactWrongAnimation();
    if (sound) sound->PlayincorrectSFX();
    g.OnIncorrect(1);
    if (ParticleManager* pm = ParticleManager::Ins.get()) {
      const eng::Transform* mouth = cow->LetterPos.get();
      pm->PlayParticleSelectIncurrect(mouth ? mouth->position() : cow->transform().position());
    }
  }
  // Ends the remaining steps of OpenThisCowMouth. With the box off as well, one opening takes one
  // answer; the next opening clears the flag.
  cow->answered = true;
  cow->DropLetter();
  cow->SetBox(false);
}
