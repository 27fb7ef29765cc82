// The jump collecting game: a rabbit or a monster jumps without pause, the child steers it sideways,
// and it collects the letters it touches.
// - preventInput and finishedCollecting are class-wide, set anew at the manager's first frame.
// - First visit: 0.5 s, onInstructionStart and PlayMonsterInstruction(0.65, clip length, 0.65,
//   none), 0.65 s, the clip on the manager's own source with SetScreenSeen, then after the clip's
//   length play opens (a skip opens it at once).
// - A correct letter: its sound (none once finishedCollecting is set), CollectToChest(pos, 1.5),
//   destroyed, counted. At lettersToCollect the end starts, or with hasEndingStar the next set shows
//   the star, whose pickup starts it. A wrong letter or an obstacle: OnHitObstacle(1), the buzz,
//   the burst there, the object destroyed.
// - The end: input closes (the jumper lands and stays), 0.25 s later the music stops and
//   ShowEndScreen(true, true, false, !hideMonsterInEndScreen).
// Our choice: the end starts once per game; letters touched after it count nothing (the star that
// started it is still taken), so a letter met during the last flight never shows the end screen a
// second time.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
}
class JumpCollecting_PickableLetter;

class JumpCollecting_GameManager : public eng::Component {
  ENG_COMPONENT(JumpCollecting_GameManager, eng::Component)
 public:
  static inline bool preventInput = false;
  static inline bool finishedCollecting = false;

  ActiveLetter correspondingLetter = ActiveLetter::alf;
  int lettersToCollect = 15;
  int lettersCollected = 0;
  eng::Handle<eng::ParticleSystem> wrongEffect;
  std::shared_ptr<eng::AudioClip> buzzSound;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  eng::EventList onInstructionStart;
  bool hideMonsterInEndScreen = false;
  bool hasEndingStar = false;
  bool skipped = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void OnLetterCollect(eng::Vec3 pos, JumpCollecting_PickableLetter* pl, eng::Object* letter);
  void OnObstacleHit(eng::Vec3 pos, eng::Object* o);
  void EndGameUsingEndingStar();
  bool Ended() const { return ended_; }

 private:
  eng::Routine ShowInstructions();
  eng::Routine GameEndEvents();
  void StartEnd();
  void OnTutorialSkipped();
  eng::AudioSource* Audio() const;
  SkipSubscription skip_;
  bool ended_ = false;
  kits::EndOnce end_;
};
