// One cow of the row, and its tap answer handler.
// - CowBaaGame, first frame: GAFCowAnimation = the second vector animation player of the cow and its
//   descendants in hierarchy order (the first, with one warning, when there is only one); Box = the
//   cow's box collider. Each animation operation sets the frame rate, the wrap and the sequence,
//   played at once, and switches Box as its table says; PlayCowCloseAnimation does nothing more for
//   a selected cow and idles a tapped one (collider already off).
// - SelectCow.OnClicked (the tap answer handler): the moo stops; a right cow scores, sends a trail
//   from its position (2.35 s), dances once, is selected and plays the correct then the letter
//   sound; a wrong one reacts, plays the wrong sound, reports OnIncorrect(1) and shows the wrong
//   particle at its mouth. Then the letter goes and Box switches off until the next opening.
// Our choices: the letter copy is destroyed when its cow is answered or closes (nothing else holds
// it, so the copies do not pile up); a tap also ends the opening's remaining mouth steps, so a tap
// before the mouth is fully open is answered like any other (see ControlCowsAnimationBaaGame1).
#pragma once

#include <string>

#include "engine/anim/vector_player.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/bases/ClickableItem.h"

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

class SelectCow : public ClickableItem {
  ENG_COMPONENT(SelectCow, ClickableItem)
 public:
  eng::Handle<CowBaaGame> ThisCow;
  void on_first_frame() override;
  void OnClicked() override;
};
