// One animated cow of the cow games (the cow mouths' row, the cow feeding): its sequences and its
// mouth collider.
// - CowBaaGame, first frame: GAFCowAnimation = the second vector animation player of the cow and its
//   descendants in hierarchy order (the first, with one warning, when there is only one); Box = the
//   cow's box collider. Each animation operation sets the frame rate, the wrap and the sequence,
//   played at once, and switches Box as its table says; PlayCowCloseAnimation does nothing more for
//   a selected cow and idles a tapped one (collider already off).
// Our choice: the letter copy is destroyed when its cow is answered or closes (nothing else holds
// it, so the copies do not pile up).
#pragma once

#include <string>

#include "engine/anim/vector_player.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"

class CowBaaGame : public eng::Component {
  ENG_COMPONENT(CowBaaGame, eng::Component)
 public:
  eng::Handle<eng::VectorAnimationPlayer> GAFCowAnimation;
  eng::Handle<eng::Transform> LetterPos;
  eng::Handle<eng::Object> CurrentLetter;
  eng::Handle<eng::Collider> Box;
  bool IsCowHaveTrueAnswer = false;
  bool IsCowSelected = false;
  // Set by a tap on this opening: the opening's later mouth steps are skipped.
  bool answered = false;

  bool _IsCowSelected() const { return IsCowSelected; }
  bool _IsCowHaveTrueAnswer() const { return IsCowHaveTrueAnswer; }
  eng::Object* _CurrentLetter() const { return CurrentLetter.get(); }

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;

  void PlayCowOpenAnimation() { Play("Open", false, 15, 1); }
  void PlayCowOpenMouthAnimation() { Play("OpenMouth", true, 30, 1); }
  void PlayCowCloseAnimation();
  void PlayCowIdleAnimation() { Play("Idle", true, 30, -1); }
  void PlayCowEatAnimation() { Play("Eat", false, 30, -1); }
  void PlayCowIdleAnimationAnimation() { Play("IdleAnimation", true, 30, -1); }
  void PlayCowReactRightAnimation() { Play("Dance", false, 40, 0); }
  void PlayCowReactWrongAnimation() { Play("ReactWrong", false, 30, 0); }
  void PlayCowDanceAnimationLloop() { Play("Dance", true, 40, 0); }
  void PlayCowWalkAnimation() { Play("Walk", true, 30, -1); }
  // The letter copy goes (answered or closed).
  void DropLetter();
  void SetBox(bool on);
  static void reflect(eng::ClassBuilder<CowBaaGame>& b);

 private:
  // collider: 1 on, 0 off, -1 unchanged.
  void Play(const std::string& sequence, bool loop, float fps, int collider);
};
