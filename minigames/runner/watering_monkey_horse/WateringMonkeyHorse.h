// Three slides on the sliding kit, each changing one piece of it, and a walking bob.
// - SlidingCharacterWatering: the watering slide's runner, the kit's runner as it is; the watering
//   letters answer only a runner of this class.
// - YaaGame2SlidingCollectableItem (slots: collect, the per-frame step): its manager is the scene's
//   kit manager, taken when enabled. A trigger contact with a body carrying a SlidingCharacterWatering
//   logs whether that runner is enabled ("True"/"False") and, when the other collider's name holds
//   "SlidingCharacter", collects and logs "Watering". collect runs once: the whip sound, the
//   manager's CollectItem, ps, clip then pick on AS, a chest trail of 1 s; then with
//   FlyletterCollected the letter bounces to 3.5 x its scale and 4 up in 0.5 s and stays (collider
//   on), otherwise its frame hides, the correct sound and particle play and it is destroyed 1 s later.
//   Once the goal is reached the kit's run and landing sources are switched off and the letter
//   deactivates 0.9 s after the goal was first seen.
// - SlidingPlayerQafMonkey (the kit's slots; its own per-frame and physics steps): while an
//   instruction plays a grounded dynamic monkey is made static with its running art shown; otherwise,
//   before the goal, a static body turns dynamic and a resting one is nudged 0.2 right, then the
//   kit's run on the ground with the landing sound on AD; rollingAnim hides unless a jump is under
//   way (a mend: hidden every frame, the jumping monkey would show no art at all, its physics step
//   having hidden the running art for the jump's). Physics
//   step: nothing while Stop; after the goal the body is simulated unless frozen; during a jump it
//   moves by (step x vx x 1.3, jumpForce x step x the jump's remaining fraction) with the rolling
//   clip playing NextJumpName once; between jumps each step draws the next jump: above 0.5
//   "Monkey run jump" at 10 frames per second, else "Monkey double Jump" at 30.
// - SlidingPlatformControllerHaaHorse: from its first frame every segment collider is solid
//   (passedLastPlatform), so its templates pass the runner through their own trigger. Stablish: a
//   draw of 1 or 3 from [0, 4) places one obstacle of Obs[1..) at spawnPoint1; otherwise a letter at
//   spawnPoint1 (0, -1, 0) and Obs[0] at spawnPoint1.
// - GiraffeWalkAnimator: every frame giraffGlobalOffset = yOffset x walkCurve(game clock x speed) and
//   the local height is the first frame's plus that offset (local z 0).
// Our choice: the monkey rests at the flag (no turn to dynamic, no nudge once the goal is reached),
// as the kit's runner does; a horse segment with fewer than two obstacle templates logs one error
// naming the list and places no lone obstacle (a letter still comes with Obs[0] when there is one).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "minigames/kits/sliding/SlidingItems.h"
#include "minigames/kits/sliding/SlidingPlatformController.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

class SlidingCharacterWatering : public SlidingPlayer {
  ENG_COMPONENT(SlidingCharacterWatering, SlidingPlayer)
};

class YaaGame2SlidingCollectableItem : public SlidingCollectableItem {
  ENG_COMPONENT(YaaGame2SlidingCollectableItem, SlidingCollectableItem)
 public:
  eng::Handle<eng::AudioSource> ASourceWhipCorn;
  std::shared_ptr<eng::AudioClip> pick;
  bool FlyletterCollected = true;
  bool Check = false;

  void describe(eng::FieldBinder& b) override;
  void on_enable() override;
  void on_trigger_enter(const eng::ContactInfo& c) override;
  void update() override;
  void Destroyy();
  void SetActiveFalse();
  static void reflect(eng::ClassBuilder<YaaGame2SlidingCollectableItem>& b);

 protected:
  void collect() override;
};

class SlidingPlayerQafMonkey : public SlidingPlayer {
  ENG_COMPONENT(SlidingPlayerQafMonkey, SlidingPlayer)
 public:
  std::string NextJumpName;
  eng::Handle<eng::AudioSource> AD;

  void describe(eng::FieldBinder& b) override;
  void update() override;
  void on_physics_step() override;
};

class SlidingPlatformControllerHaaHorse : public SlidingPlatformController {
  ENG_COMPONENT(SlidingPlatformControllerHaaHorse, SlidingPlatformController)
 public:
  void on_first_frame() override;
  void Esta() override { SlidingPlatformController::Esta(); }
  void on_physics_step() override { SlidingPlatformController::on_physics_step(); }

 protected:
  void Stablish() override;
};

class GiraffeWalkAnimator : public eng::Component {
  ENG_COMPONENT(GiraffeWalkAnimator, eng::Component)
 public:
  static inline float giraffGlobalOffset = 0.0f;
  float speed = 1.0f;
  float yOffset = 0.0f;
  eng::AnimationCurve walkCurve;
  eng::Vec2 startpos{};

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void update() override;
};
