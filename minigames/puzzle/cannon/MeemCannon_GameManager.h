// The cannon game of meem: a cannon fires the monster at one of three barrels, each carrying a
// letter. Holding a finger charges a meter that fills and empties in a loop; lifting it fires:
// the fill picks barrel 0 (up to 0.38), 1 (up to 0.65) or 2, and that choice alone is the answer.
// - First frame: the skip handler subscribed (until disabled); EnableChest(main, 100, 10); the
//   static flags reset (gameEnded clear, shootingInProgress set: input closed); the fuse hidden;
//   the meter, the launcher and the camera mover found in the scene, each missing one logged as an
//   error; then the opening sequence.
// - Opening: camera to preset2 (0.5 s), 0.6 s; letters placed, 2 s; camera home (0.5 s); a repeat
//   visit opens the input now. A first visit: 0.5 s, PlayMonsterInstruction(0.65, clip, 0.65,
//   none), 0.65 s, the clip on the manager's source and SetScreenSeen(meem), clip + 0.65 s, and
//   the input opens, or at a skip, after all updates of the skip's frame (its second tap is a
//   lift that frame's update would take for a shot).
// - Letters: meem at a random place of letterPositionsPreset, the wrong letters one by one 0.1 s
//   apart at the remaining places, each playing its animation.
// - A lift with the input open: input closed, the target from the fill, a right target counted at
//   once, then the shot: fuse and sound, meter hidden, camera home, 0.75 s; fuse hidden, 0.25 s;
//   cannon animation, effect and sound, FireWeaponAtTarget(target point, 1), the spin, 0.5 s;
//   camera to preset2, 2 s; the right barrel's sound and CollectToChest(monster, 1.5) or the buzz
//   and OnIncorrect(1); the monster back to the cannon. Not yet won: after a right shot the
//   letters move, 2 s, camera home, barrels re-armed, input open (5.5 s after the lift). Won:
//   camera home, gameEnded, the music stopped, ShowEndScreen(true, true, false, false) (3.5 s).
// Faults mended: without the meter, the launcher or the camera mover the game stays inert (its
// error logged, no opening sequence). A short list of target points or letter places skips what
// it cannot place or aim at, logged once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

class MeemCannon_CameraController;
class MeemCannon_PowerMeterController;
class Sandbox_MonsterTrajectory;

class MeemCannon_GameManager : public eng::Component {
  ENG_COMPONENT(MeemCannon_GameManager, eng::Component)
 public:
  static inline bool gameEnded = false;
  static inline bool shootingInProgress = true;

  int correctTargetToWin = 1;
  std::vector<eng::Vec2> availableTargetsPosition;
  std::vector<eng::Vec2> letterPositionsPreset;
  eng::Handle<eng::ClipAnimation> correctLetterAnimation;
  std::vector<eng::Handle<eng::ClipAnimation>> otherLettersAnimation;
  eng::Handle<eng::ClipAnimation> spriteAnimation;
  eng::Handle<eng::ClipAnimation> cannonShootAnimation;
  std::shared_ptr<eng::AudioClip> fuseSFX, cannonShoot, correctLetterSFX, wrongBuzz, tutorialAudio;
  eng::Handle<eng::ParticleSystem> cannonShootEffect;
  eng::Handle<eng::Object> bombFuse;
  eng::Handle<MeemCannon_PowerMeterController> powerMeter;
  eng::Handle<Sandbox_MonsterTrajectory> cannonController;
  eng::Handle<MeemCannon_CameraController> cameraController;
  int targetsHit = 0;
  int correctIndex = 0;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  eng::Routine GameStartEvents();
  eng::Routine ChangeLetterPosition();
  eng::Routine CannonFiringEvents(int indx, bool correct);
  void StopSpinAnimation();
  void Instance_OnTutorialSkipped();

  static void reflect(eng::ClassBuilder<MeemCannon_GameManager>& b) {
    b.method("StopSpinAnimation", &MeemCannon_GameManager::StopSpinAnimation)
        .method("Instance_OnTutorialSkipped", &MeemCannon_GameManager::Instance_OnTutorialSkipped);
  }

 private:
  void MoveCamera(bool toPreset2, float duration);
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& clip);
  void ReportOnce(const std::string& what);
  SkipSubscription skip_;
  std::vector<std::string> reported_;
  kits::EndOnce end_;
};
