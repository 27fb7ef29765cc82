// The tap answer handlers of the deer and rabbits game (SelectDeer on deer, SelectRabbit on
// rabbits; identical but for the mover they keep, which they do not use).
// - First frame: answerType = the animal's own AnswerType.
// - OnClicked: the hit sound; the animal's own mark decides (0 right) and its answer particle plays.
//   Right: GheinGame1Manager.AddScore, the right-pick and extra particles at the animal, a chest
//   trail from it (2.35 s), the correct then the letter sound. Wrong: the wrong sound,
//   OnIncorrect(1), the wrong-pick particle at the animal. Then the animal vanishes at once and its
//   collider goes off.
// Our choice: an animal without an AnswerType counts as wrong.
#pragma once

#include "engine/scene/field_binder.h"
#include "framework/bases/ClickableItem.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/puzzle/deer_rabbits/Animals.h"

namespace deer_rabbits {
// The answer to a tap on `animal` marked by `mark`.
void AnswerTap(eng::Component& animal, AnswerType* mark);
}  // namespace deer_rabbits

class SelectDeer : public ClickableItem {
  ENG_COMPONENT(SelectDeer, ClickableItem)
 public:
  eng::Handle<AnswerType> answerType;
  eng::Handle<DeerWalk> deerWalk;
  void on_first_frame() override;
  void OnClicked() override { deer_rabbits::AnswerTap(*this, answerType.get()); }
};

class SelectRabbit : public ClickableItem {
  ENG_COMPONENT(SelectRabbit, ClickableItem)
 public:
  eng::Handle<AnswerType> answerType;
  eng::Handle<MoveRabbit> moveRabbit;
  void on_first_frame() override;
  void OnClicked() override { deer_rabbits::AnswerTap(*this, answerType.get()); }
};
