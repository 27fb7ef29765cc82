/*
 * Drives one cow through named animation sequences while switching its mouth collider to match.
 * The first frame finds the player and the collider, and until then both handles are empty and
 * playing changes nothing. Every operation then goes through Play, except that closing first looks
 * at the selection flag and the collider.
 */
#include "minigames/kits/cow/CowBaaGame.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

void CowBaaGame::describe(eng::FieldBinder& b) {
  b.field("LetterPos", LetterPos);
  b.field("IsCowHaveTrueAnswer", IsCowHaveTrueAnswer);
  b.field("IsCowSelected", IsCowSelected);
}

void CowBaaGame::reflect(eng::ClassBuilder<CowBaaGame>& b) {
  b.method("PlayCowOpenAnimation", &CowBaaGame::PlayCowOpenAnimation)
      .method("PlayCowOpenMouthAnimation", &CowBaaGame::PlayCowOpenMouthAnimation)
      .method("PlayCowCloseAnimation", &CowBaaGame::PlayCowCloseAnimation)
      .method("PlayCowIdleAnimation", &CowBaaGame::PlayCowIdleAnimation)
      .method("PlayCowEatAnimation", &CowBaaGame::PlayCowEatAnimation)
      .method("PlayCowIdleAnimationAnimation", &CowBaaGame::PlayCowIdleAnimationAnimation)
      .method("PlayCowReactRightAnimation", &CowBaaGame::PlayCowReactRightAnimation)
      .method("PlayCowReactWrongAnimation", &CowBaaGame::PlayCowReactWrongAnimation)
      .method("PlayCowDanceAnimationLloop", &CowBaaGame::PlayCowDanceAnimationLloop)
      .method("PlayCowWalkAnimation", &CowBaaGame::PlayCowWalkAnimation);
}

void CowBaaGame::on_first_frame() {
  const auto players = object()->get_components_in_children<eng::VectorAnimationPlayer>(true);
  if (players.size() >= 2) {
    // The search takes inactive objects too, so a hidden animation still counts toward the order.
    // With no player at all the handle stays empty and Play skips the animation part.
    GAFCowAnimation = eng::Handle<eng::VectorAnimationPlayer>(players[1]);
  } else if (!players.empty()) {
    eng::log_warning("CowBaaGame: one vector animation on the cow; it plays the cow's sequences", path());
    GAFCowAnimation = eng::Handle<eng::VectorAnimationPlayer>(players[0]);
  }
  Box = eng::Handle<eng::Collider>(object()->get_component<eng::BoxCollider>());
}

void CowBaaGame::SetBox(bool on) {
  if (eng::Collider* c = Box.get()) c->set_enabled(on);
}

void CowBaaGame::Play(const std::string& sequence, bool loop, float fps, int collider) {
  if (eng::VectorAnimationPlayer* p = GAFCowAnimation.get()) {
    p->set_fps(fps);
    p->set_wrap(loop ? eng::VectorAnimationPlayer::kLoop : eng::VectorAnimationPlayer::kOnce);
    p->set_sequence(sequence, true);
  }
  // Runs even without an animation player, so the collider still follows the operation. -1 fails
  // the test and leaves it as it was.
  if (collider >= 0) SetBox(collider == 1);
}

void CowBaaGame::PlayCowCloseAnimation() {
  // Comes before the selection check, so a selected cow keeps its sequence but continues it at 30.
  if (eng::VectorAnimationPlayer* p = GAFCowAnimation.get()) p->set_fps(30);
  if (IsCowSelected) return;
  eng::Collider* c = Box.get();
  // A second close in a row lands here, because the first one turned the collider off. A cow
  // without a collider goes on to play Close.
  if (c && !c->enabled()) {
    PlayCowIdleAnimationAnimation();
    return;
  }
  Play("Close", false, 30, 0);
}

void CowBaaGame::DropLetter() {
  if (eng::Object* l = CurrentLetter.get()) eng::world().destroy(l);
  CurrentLetter.reset();
}
