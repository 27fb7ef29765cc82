// The bubbles game: letter bubbles rise from the spawn points, grow while they glide to a
// gathering point, then drift up and to the left in small pushes; the child pops them by tapping.
// The score keeper is the thrown-letter kit's RaaGameManager.
// - SpawnBubbles is the thrown-letter schedule (thrown_letters::SeedSpawner) with these
//   differences. First frame: its children are appended to SpawnPoints; StartSpawn at once
//   ("EggSpawn" after 2 s, then every SpawnRate s, on a first visit too); the stop handler joins
//   RaaGameManager.OnStopGame and GameManager.OnStopGame, the start handler
//   EventStartGame.OnStartPlay, each when that instance is registered. The stop cancels the
//   repetition.
// - EggSpawn does nothing without spawn points, while startplay is clear, or while the hub's
//   instruction plays (tutorialPlaying): such a call is not counted. Otherwise a point index is
//   drawn (one redraw when it equals tempPointPos; the redraw stands). The bubble is the last
//   template (the right letter) for the first two spawns and afterwards when a uniform value +
//   0.15 > 0.6; otherwise one of the first four. It is made at the point's x and y (z 0), unrotated,
//   and sent off with FloatBubble.MoveToEndPos(endPos, endPos2). The seventh spawn sets the
//   interval to 1 s, once, with a fresh 2 s pause. The schedule's endPos1 and machine animator
//   are not used.
// - SelectBubble.OnClicked is the kit's tap answer: the pop sound and the bubble's own
//   particle; right: the right-answer particle, a trail from the bubble (2.44 s), AddScore, the
//   letter then the correct sound; wrong: the wrong-answer particle, OnIncorrect(1), the wrong
//   sound. Then its collider and renderer go off and "DDestroy" removes it 1 s later.
// Our choices (mends): a wrong bubble is drawn from [0, min(4, n - 1)), so a list shorter than
// five never brings the right template up as a wrong one and never indexes past its end; with a
// single template every bubble is the right one (one warning). An empty LetterEggs spawns nothing
// (one warning).
#pragma once

#include "engine/scene/field_binder.h"
#include "framework/bases/ClickableItem.h"
#include "minigames/kits/thrown_letters/SeedSpawner.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

class SpawnBubbles : public thrown_letters::SeedSpawner {
  ENG_COMPONENT(SpawnBubbles, thrown_letters::SeedSpawner)
 public:
  eng::Handle<eng::Transform> endPos;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void EggSpawn() override;
  static void reflect(eng::ClassBuilder<SpawnBubbles>& b);

 protected:
  const char* EmptyList() const override { return LetterEggs.empty() ? "LetterEggs" : nullptr; }

 private:
  eng::Object* WrongBubble();
};

class SelectBubble : public ClickableItem {
  ENG_COMPONENT(SelectBubble, ClickableItem)
 public:
  void OnClicked() override;
  void DDestroy();
  static void reflect(eng::ClassBuilder<SelectBubble>& b) { b.method("DDestroy", &SelectBubble::DDestroy); }
};
