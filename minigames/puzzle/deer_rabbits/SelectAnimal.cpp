/*
 * Turns a tap on a deer or a rabbit into a right or wrong answer. Both handlers look up their
 * AnswerType in the first frame and pass it to the shared AnswerTap, which judges it, plays the
 * effects and then removes the animal.
 */
#include "minigames/puzzle/deer_rabbits/SelectAnimal.h"

#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/puzzle/deer_rabbits/GheinGame1Manager.h"

namespace deer_rabbits {

void AnswerTap(eng::Component& animal, AnswerType* mark) {
  SoundManager* sound = SoundManager::Ins.get();
  if (sound) sound->PlayHitBasketGameSound();
  const bool right = mark && mark->GetAnswerType() == TypeAnswer::True;
  if (mark) mark->PlayParticleAnswer();
  const eng::Vec3 at = animal.transform().position();
  IMinigameHost& g = MinigameHost();
  ParticleManager* fx = ParticleManager::Ins.get();
  if (right) {
    // This call may end the game, in which case the stop event is raised before this tap's own
    // effects play.
    if (GheinGame1Manager* m = GheinGame1Manager::Ins.get()) m->AddScore();
    if (fx) {
      fx->PlayParticleSelectCurrect(at);
      fx->PlayParticleParticle01(at);
    }
    g.CollectToChest({at.x, at.y}, 2.35f);
    if (sound) {
      sound->PlayCrrectSFX();
      sound->PlayLetterSound();
    }
  } else {
    if (sound) sound->PlayincorrectSFX();
    g.OnIncorrect(1);
    if (fx) fx->PlayParticleSelectIncurrect(at);
  }
  // The animal is deactivated rather than destroyed, so its collider can still be looked up on the
  // next line.
  animal.object()->set_active(false);
  if (eng::Collider* c = animal.object()->get_component<eng::Collider>()) c->set_enabled(false);
}

}  // namespace deer_rabbits

void SelectDeer::on_first_frame() {
  answerType = eng::Handle<AnswerType>(object()->get_component<AnswerType>());
  deerWalk = eng::Handle<DeerWalk>(object()->get_component<DeerWalk>());
}

void SelectRabbit::on_first_frame() {
  answerType = eng::Handle<AnswerType>(object()->get_component<AnswerType>());
  moveRabbit = eng::Handle<MoveRabbit>(object()->get_component<MoveRabbit>());
}
