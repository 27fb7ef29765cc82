// The cow feeding game on the fish family: food carrying letters pops up on the meadow; a tapped
// food is fetched by the cow (sideways, then up or down) and eaten; a tap on open ground walks the
// cow there. Twelve right foods win.
// - BaaGameController: first frame (the fish family's is replaced: no instruction, chest or skip)
//   "SpawnLetters" after 2 s and then every 5 s, spawnPos moved to world x 0 (z 0). SpawnLetters
//   copies a uniformly drawn template under spawnPos at its position and enables it. A tapped food
//   goes to the cow. Counting and the end are the family's.
// - CowController: a press each frame runs PointAndMove, also after the win. A ground tap is
//   ignored while the cow is committed to a food, within 1 unit of the left or right screen edge
//   and above y 3 or below y -3. MovePlayerIntoPoint faces the target, walks x then y (each 0.5 s
//   within 2.5 units, else 2 s), then idles (ground) or eats: the food is disabled, an eating
//   sound and "Eat", OnCollect at (x + 0.5 direction, y), the clip's length, the letter sound and
//   idle. OnTargetReached does nothing (the family's end slide ends there).
// - FoodItem: neither floats nor swims. EnableItem: scale 0 at a random (x in [-6, 6], y in
//   [-2, 1.5]), grows to 0.58 in 0.6 s (out-back), "HideAfterAWhile" 4 s later shrinks it to 0 in
//   0.6 s (in-back). ReserveItem cancels the hide.
// - GAFAnimationGame: the cow mouths cow's sequence operations, with "ReactRight" once at 30 fps
//   for the right reaction and a close that does not look at the selected flag; nothing in the game
//   uses it.
// Faults mended: a tap stops only the tweens of the cow and of the food (the game's own objects),
// never the hub's (the HUD monster, a chest trail in flight).
// Our choices: eating a food whose template is marked wrong reports it wrong (OnIncorrect(1) and
// the wrong clip, no trail, no count, no letter sound) and the cow shows "ReactWrong" for 1 s after
// eating; counting it would reward the wrong letter. Without an eating clip the cow eats for 0 s.
// What can be tapped is what the child sees, however a food's tween ended: a food shrunk away, or
// left by a tap's stop under a fifth of its size (its letter too small to read), switches its
// collider off for good (a pending collider reset included); one a tap left in sight part way
// through its shrink is hidden again 4 s later. A food gone (eaten or shrunk away) is destroyed
// when the next comes, so the food spot holds no more than the food in play.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/vector_player.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "minigames/kits/cow/CowBaaGame.h"
#include "minigames/kits/fish/FishController.h"
#include "minigames/kits/fish/FishGameController.h"
#include "minigames/kits/fish/FishItem.h"

class CowController;

class BaaGameController : public FishGameController {
  ENG_COMPONENT(BaaGameController, FishGameController)
 public:
  eng::Handle<CowController> cowController;

  void describe(eng::FieldBinder& b) override;
  void OnItemClicked(FishItem* item) override;
  void on_first_frame() override;
  void SpawnLetters() override;
  CowController* GetCowController() const { return cowController.get(); }
  // Stops every tween of the cow and of the food on the meadow.
  void KillGameTweens();
  static void reflect(eng::ClassBuilder<BaaGameController>& b);
};

class CowController : public FishController {
  ENG_COMPONENT(CowController, FishController)
 public:
  std::string walkAnim = "Walk";

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void MoveToPoint(bool state, FishItem* fishItem) override;
  void OnTargetReached(bool) override {}
  eng::Routine EatingProcess() override;
  void update() override;
  void PointAndMove() override;
  eng::Routine MovePlayerIntoPoint(eng::Vec2 point, bool isEmpty);
  static void reflect(eng::ClassBuilder<CowController>& b);

 private:
  // A random eating clip played on the cow's source (null when there is none).
  std::shared_ptr<eng::AudioClip> PlayEatingClip();
  void Walk(eng::Vec2 point, bool isEmpty);
};

class FoodItem : public FishItem {
  ENG_COMPONENT(FoodItem, FishItem)
 public:
  // The size a food grows to, which Settle measures what is left of it against.
  static constexpr float kShownScale = 0.58f;

  void EnableItem() override;
  void on_create() override {}
  void on_first_frame() override {}
  void update() override {}
  void PlayAnimation() override {}
  void ResetCollider() override;
  void ReserveItem() { cancel_invoke("HideAfterAWhile"); }
  void HideAfterAWhile();
  // After the game's tweens were stopped part way: a food left too small to read goes, one left in
  // sight is hidden 4 s later unless a hide is already due.
  void Settle();
  // Eaten, or shrunk away: nothing of it is left on the meadow.
  bool Gone() const { return vanished_ || !object()->active_self(); }
  // The food the cow has set off for or is eating.
  bool Fetched() const;
  static void reflect(eng::ClassBuilder<FoodItem>& b);

 private:
  void Vanish();
  bool vanished_ = false;
};

// The cow mouths cow with its own right reaction and a close that ignores the selected flag.
class GAFAnimationGame : public CowBaaGame {
  ENG_COMPONENT(GAFAnimationGame, CowBaaGame)
 public:
  void PlayCowReactRightAnimation();
  void PlayCowCloseAnimation();
  static void reflect(eng::ClassBuilder<GAFAnimationGame>& b);

 private:
  void PlayOnceBoxOff(const char* sequence);
};
