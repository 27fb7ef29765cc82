// The scheduler of the cow row: cows rise one by one, then one scheduling step at a time opens the
// next cow's mouth with a letter from the supplier.
// - First frame: AllCows = the active cows below it in hierarchy order; the intro starts; the stop
//   handler joins BaaGame1Manager.Ins's OnStopGame when there is a manager.
// - Intro (nothing when the token is already set; nothing without cows): every cow in turn, one per
//   frame, shrinks to zero and moves 9.5 units up at once; then each grows to the first cow's scale
//   over 0.25 s, 0.4 s apart, with the bang sound; then the token is set.
// - Every frame without an instruction playing (or without a hub) a step may begin while the token
//   is set, clearing it. A step opens the cow at CowIndex unless that position is in play or past
//   the end ("Re" is logged), waits by position (0, 1: [2, 2.6] s; 3: [1.5, 2] s; 2 and 4 on:
//   [0.5, 1] s), marks the position and advances, or at the end of a pass empties the marks,
//   reshuffles and marks position 0; then sets the token.
// - Opening (4.0 s, 4.3 s when answered right): the letter is issued and the answer flag written at
//   0 s; "Open" (collider on); 0.25 s: the letter shows with a moo; 0.4 s: "OpenMouth"; 2.9 s (3.2 s
//   after a right answer): the mouth closes, then "Idle", "Eat", "IdleAnimation" 0.3, 0.3, 0.5 s
//   apart, the position leaving the marks with the last.
// - Stop handler: every routine of the row ends, every mouth closes, the token clears and all cows
//   dance (looping) 1 s later.
// Our choices: the flag is written when the letter is issued, so a tap in the first 0.4 s is judged
// by this opening's letter, and a tapped opening skips its remaining mouth steps (the letter does
// not show, the mouth does not reopen); the subscription leaves with the row.
#pragma once

#include <set>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/letter_row/BaaGame1Manager.h"

class CowBaaGame;

class ControlCowsAnimationBaaGame1 : public kits::LetterRowOpenings {
  ENG_COMPONENT(ControlCowsAnimationBaaGame1, kits::LetterRowOpenings)
 public:
  std::vector<eng::Handle<CowBaaGame>> AllCows;
  int CowIndex = 0;
  // The scheduling token: set while a new scheduling step may begin.
  bool AllowNextCowOpenMouth = false;
  std::set<int> CowsInPlay;

  bool _AllowNextCowOpenMouth() const { return AllowNextCowOpenMouth; }

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_destroy() override;
  // The manager's win: no further scheduling step begins.
  void CloseOpenings() override { AllowNextCowOpenMouth = false; }

  void SelectNextCowToOpenMouth();
  void ShuffleCowsList();
  void HandleOnStopGameChanged(int value);
  void AllCowsDance();
  void CloseThisCowMouth(CowBaaGame& cow);
  eng::Routine MoveCowUpToPosition();
  eng::Routine SchedulingStep();
  eng::Routine PlayMooCowSequenceAnimation(int Index);
  eng::Routine OpenThisCowMouth(TypeAnswer answerType, eng::Handle<CowBaaGame> ThisCow);
  static void reflect(eng::ClassBuilder<ControlCowsAnimationBaaGame1>& b);

 private:
  eng::EventToken stopToken_ = 0;
  bool subscribed_ = false;
};
