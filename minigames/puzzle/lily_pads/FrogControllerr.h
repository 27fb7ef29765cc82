// The frog of the lily pads game and the letter check at its spot.
// - FrogControllerr.Jump: the clip is the first vector animation player of the frog or its
//   descendants, looked up at every hop; unless a hop runs or hops are no longer allowed, the hop
//   routine logs JumpDirection.x, plays "Jump animation Right" when it is below 0 (the pad lay to
//   the right), "Jump animation" when above (none at exactly 0), hides Ripples and jumps in place
//   (height 4, one jump, 0.5 s); 0.5 s later "Idle Front", SoundManager.PlayHitBasketGameSound,
//   Ripples shown, the hop over. The win (GameManager.OnStopGame) forbids further hops.
// - CheckLilies, when a trigger contact begins with an object carrying an AnswerType: a wrong
//   letter reports OnIncorrect(1), a right one plays its answer sound; 0.18 s later a right letter
//   makes its star poof at the zone, SoundManager.PlayCrrectSFX, a chest trail from the zone
//   (2.35 s), its collider and sprite off, destruction 1.5 s later and GameManager.AddScore; a
//   wrong one makes its poof, SoundManager.PlayincorrectSFX, CameraShake.Shake(0.12, 0.3) and is
//   destroyed 1.5 s later.
// Our choice: a frog without a vector animation hops without changing its pose (one warning).
#pragma once

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/effects/AnswerType.h"

class FrogControllerr : public eng::Component {
  ENG_COMPONENT(FrogControllerr, eng::Component)
 public:
  bool IsJump = false;
  bool AllowMove = true;
  eng::Vec3 JumpDirection{};
  eng::Handle<eng::Object> Ripples;
  eng::Handle<eng::Transform> SpawnPointpos;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void Jump();
  void HandleOnStopGameChanged(int) { AllowMove = false; }
  static void reflect(eng::ClassBuilder<FrogControllerr>& b) {
    b.method("Jump", &FrogControllerr::Jump);
  }

 private:
  eng::Routine Hop();
};

class CheckLilies : public eng::Component {
  ENG_COMPONENT(CheckLilies, eng::Component)
 public:
  eng::Handle<AnswerType> answerType;

  void describe(eng::FieldBinder& b) override { b.field("answerType", answerType); }
  void on_trigger_enter(const eng::ContactInfo& other) override;

 private:
  eng::Routine Check(eng::Handle<eng::Object> GO);
  eng::Routine Destroy(eng::Handle<eng::Object> gameObjectt);
};
