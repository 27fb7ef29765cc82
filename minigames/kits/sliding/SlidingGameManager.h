// The sliding kit's manager, on the main camera's object beside the camera follower: it lays the
// opening segments and the character, starts play after the first-visit instruction, places a new
// segment ahead at every pass and removes the oldest, hands out the letters of the question, counts
// them up to lettersToCollect and runs the end of the run.
// - Slots in order (derived games replace them): the first frame, callBack, MakeNewGame, PassPlatform.
// - finishedCollecting and forcePlayerStop are scene-wide; every new manager and Retry clear them,
//   with SlidingPlatformController::passedLastPlatform.
// - Segments are laid every 19 units toward -x: templates 0, 2, 0 at 19, 0, -19 (not populated),
//   then 0 or 1 at each pass, and a special template (1 and up) at x <= -100 once more than three
//   ordinary segments followed the last special one.
// - CollectItem counts up to the goal and plays the win clip once; a call after the goal changes
//   nothing.
// - Skips act on a Game2 screen for this game's letter only; a host on another screen starts when its
//   instruction ends.
// - End of the run, from the segment entered after the goal: the music stops and the end screen comes
//   1 s later; the end routine switches the character's physics off 2 s after the entry and logs
//   "Next Scene" 3 s of real time after that.
// Fault mended: an obstacle's knock-back stops at the rear end of the solid ground of the segment
// the character entered last, so it never carries the character back past the segments still laid
// (the oldest are removed behind it, and it fell for ever).
// Our choice: the end screen and the end routine run once per game however many
// segments are entered after the goal; without a hub play starts at once; a manager with fewer than
// three segment templates or no letter templates lays no course and says so once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/Enums.h"
#include "framework/screens/SkipSubscription.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Camera;
}
class SlidingPlayer;
class SlidingPlatformController;
class SlidingCollectableItem;

class SlidingGameManager : public eng::Component {
  ENG_COMPONENT(SlidingGameManager, eng::Component)
 public:
  static inline bool finishedCollecting = false;
  static inline bool forcePlayerStop = false;

  eng::Handle<SlidingPlayer> playerPrefab;
  eng::Handle<eng::Transform> instantiateContainer;
  std::vector<eng::Handle<SlidingCollectableItem>> Items;
  std::vector<eng::Handle<SlidingPlatformController>> platforms;
  eng::Handle<eng::AudioSource> MonsterInstructionAudio;
  ActiveLetter activeLetter = ActiveLetter::alf;
  bool ShowMons = true;
  eng::Vec3 playerStartPos{1, 2, 0};
  int lettersToCollect = 21;
  eng::Handle<eng::AudioSource> AS;
  std::shared_ptr<eng::AudioClip> Winning;
  std::shared_ptr<eng::AudioClip> Loosing;
  std::shared_ptr<eng::AudioClip> YouLoseVO;
  std::shared_ptr<eng::AudioClip> btnClick;
  eng::Handle<SlidingPlayer> player;
  std::vector<eng::Handle<SlidingPlatformController>> currentPlatforms;
  std::vector<eng::Handle<SlidingCollectableItem>> NeededItems;
  float lastXPos = 0.0f;
  int CurrentNo = 0;
  bool canPlay = true;
  bool underLimitVelocity = false;
  eng::Handle<eng::Camera> cam;
  float cameraSize = 5.0f;
  int lettersCollected = 0;
  int rollAllowance = 0;
  int count = 0;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_disable() override;
  void late_update() override;
  void on_physics_step() override;

 protected:
  void on_first_frame() override;
  // The rear end (largest x) of the solid ground of the segment entered last; false before any.
  bool BackLimit(float& x) const;
  virtual void callBack();

 public:
  virtual void MakeNewGame();
  virtual void PassPlatform();

  // A uniformly drawn entry of NeededItems, taken out of it; null when it is empty.
  SlidingCollectableItem* GetItem();
  void CollectItem(const std::string& str);
  void HitByObstacle();
  void Retry();
  void gameFinished() {}
  // The end routine, started by the segment entered after the goal.
  eng::Routine showEndScreen();
  void PlayEndingAudio();
  void ShowEndScreenn();
  static void reflect(eng::ClassBuilder<SlidingGameManager>& b);

 protected:
  void SetQuestion(int item);
  // Places a copy of platforms[k] at (x, 0, 0) under instantiateContainer; null for a missing template.
  SlidingPlatformController* Place(size_t k, float x);
  // The scene's course can be laid: enough templates, checked once.
  bool HasCourse();

 private:
  void ToggleCanPlay() { canPlay = !canPlay; }
  void PlayAnswerSFX(bool isTrue);
  void Instance_OnTutorialSkipped();
  eng::Routine Instruction();
  SkipSubscription skip_;
  bool endScreenDue_ = false;
  bool endRoutineRan_ = false;
  kits::EndOnce end_;
};
