// The row of winged characters: the cow row's schedule with the characters' own intro, waits and
// openings.
// - First frame: AllGAF = the clip tables below it in hierarchy order (each a CharacterGAF); the
//   intro starts; the stop handler joins BaaGame1Manager.Ins's OnStopGame when there is a manager.
// - Intro (nothing when the token is already set): 0.6 s; then each character in turn, 0.4 s apart,
//   with the bang sound, rises 9.2 units in 0.25 s; then the token is set (also with no characters).
// - Steps as the cow row's, waiting [2, 2.6] s at positions 0 and 1, [1, 2] s at 3 and [0.5, 1] s
//   at 2 and from 4 on; "Re" when a step opens nothing.
// - Opening (3 s): the letter is issued and the answer flag written at 0 s, Box on and "OpenWings";
//   0.3 s: the letter shows with a moo; 2 s: "CloseWings"; 2.5 s: Box off, "IdleAnimation", the
//   letter goes; 3 s: the position leaves the marks.
// - Stop handler: every routine of the row ends, every character closes, the token clears, and 1 s
//   later the end sound plays once and every character opens its wings.
// Our choices: as for the cows, the flag is written when the letter is issued (a tap in the first
// 0.3 s is judged by this opening's letter) and a tapped opening skips its 0.3 s step.
#pragma once

#include <set>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/gaf/ThisGAF.h"
#include "minigames/kits/effects/AnswerType.h"

class CharacterGAF;

class ControlGAFAnimation : public eng::Component {
  ENG_COMPONENT(ControlGAFAnimation, eng::Component)
 public:
  std::vector<eng::Handle<ThisGAF>> AllGAF;
  int GAfIndex = 0;
  bool AllowNextGAFOpen = false;
  std::set<int> GAFsInPlay;

  bool _AllowNextGAFOpen() const { return AllowNextGAFOpen; }

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
  void on_destroy() override;

  void SelectNextGAfToOpen();
  void ShuffleGAFsList();
  void HandleOnStopGameChanged(int value);
  void AllGAFDance();
  void CloseThisGAF(CharacterGAF& thisGAF);
  eng::Routine MoveCowUpToPosition();
  eng::Routine SchedulingStep();
  eng::Routine PlayGAFSequenceAnimation(int Index);
  eng::Routine OpenThisGAf(TypeAnswer answerType, eng::Handle<CharacterGAF> thisGAF);
  static void reflect(eng::ClassBuilder<ControlGAFAnimation>& b);

 private:
  CharacterGAF* At(int index) const;
  eng::EventToken stopToken_ = 0;
  bool subscribed_ = false;
};
