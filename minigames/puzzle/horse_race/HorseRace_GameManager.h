// The horse race of haa: three horses race while the child swipes a horseshoe onto one of three
// bolts on a board, one of them showing haa. A shoe on the haa bolt bursts the child's horse and
// deals the letters again when the burst ends; a wrong bolt buzzes (OnIncorrect) and keeps its
// letter. The first shoe on any bolt begins the race; misses begin nothing. The rivals burst at
// random and stand 3 (rival 1) or 2 (rival 2) units past the line; the child's horse past
// winPositionX ends the game: music stopped, ShowEndScreen(true, true, false, false) once, "Game Won".
// - First frame: finishedInstructions and stopGame cleared, letters dealt (haa on a uniformly drawn
//   bolt, the wrong letters on the other two in ascending order, each at its bolt + letterOffset),
//   everyone standing. First visit: 0.5 s, the monster instruction (0.65, clip length, 0.65), 0.65 s,
//   the clip with SetScreenSeen, its length, then the demonstration throw onto the haa bolt and input
//   opens. A skip stops the clip, throws onto the haa bolt and opens input. Repeat visit: input open.
// - No chest trail: the scene's AspectRatioHandler shows the chest.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/race_track/RaceTrack.h"

class HorseRace_GameManager : public eng::Component {
  ENG_COMPONENT(HorseRace_GameManager, eng::Component)
 public:
  using SubClip = Shared_AnimationPlayer::SubClip;
  static inline bool stopGame = false;
  // Input is open.
  static inline bool finishedInstructions = false;

  eng::Handle<eng::Transform> myHorse;
  eng::Handle<eng::VectorAnimationPlayer> myHorseGAF;
  eng::Handle<eng::Transform> otherHorse1;
  eng::Handle<eng::VectorAnimationPlayer> otherHorse1GAF;
  eng::Handle<eng::Transform> otherHorse2;
  eng::Handle<eng::VectorAnimationPlayer> otherHorse2GAF;
  std::vector<eng::Handle<eng::Transform>> bolts;
  eng::Vec2 letterOffset{};
  float runningSpeed = 0;
  float boostSpeed = 0;
  float winPositionX = 0;
  std::vector<std::shared_ptr<eng::AudioClip>> horseFootSteps;
  std::shared_ptr<eng::AudioClip> correctLetterSound;
  std::shared_ptr<eng::AudioClip> wrongBuzz;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  std::vector<eng::Handle<eng::ClipAnimation>> otherLetters;
  eng::Handle<eng::ClipAnimation> haaLetter;
  SubClip runClip, idleClip, idleMonsterClip, runMonsterClip;

  float currentBoostSpeedForHorse[3] = {0, 0, 0};
  bool stopOtherHorse1 = false;
  bool stopOtherHorse2 = false;
  eng::RoutineHandle otherHorse1Events;
  eng::RoutineHandle otherHorse2Events;
  bool initiated = false;
  int correctValue = 0;
  std::vector<int> otherBoltsIndexes;

  HorseRace_GameManager();
  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;
  void update() override;

  void LetterCollected(int value);
  void SpawnNewLetter();
  void BeginRace();
  eng::Routine RandomHorseEvent(int index, eng::Transform* horse, SubClip clip, float startDelay);
  eng::Routine HorseRunEvent(int index, eng::Transform* horse, SubClip clip, bool spawnNewLetter);
  eng::Routine ShowInstructions();
  void Instance_OnTutorialSkipped();

  static void reflect(eng::ClassBuilder<HorseRace_GameManager>& b);

 private:
  race_track::Race race_;
  SkipSubscription skip_;
};
