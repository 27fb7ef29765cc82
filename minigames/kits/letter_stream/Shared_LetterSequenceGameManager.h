// The rules and flow of the letter-sequence game: letters stream by, a tap makes the actor act, a
// right letter goes to the chest, a wrong one bursts; after correctLettersToCollect right letters
// only enders come, and taking one wins.
// - First frame: the chest (main camera, 150, 10); on a first visit the instruction (0.5 s, then the
//   monster talks for the clip's length, or 1 s without a clip), else ready at once; with
//   autoStartGameOnAwake play and music start when ready or at a skip, whichever comes first
//   (once: without a clip too).
// - Every frame: forcePlayActionToggle raises actionAnimationEvent; while playing a touch that began
//   (or forcePlayAction, set by StartGame) raises it once.
// - Every physics step the stream's speed moves by at most 10 x step toward the original speed x
//   (1 + collected / required).
// - EndGame(true): "Win", the stream stopped and faded, gameEndEvent, then after 1.2 s the actor
//   keeps acting (enableForceTriggerOnEnd) and 3.3 s later "Next Scene" and the hub's end screen
//   (unless dontCallGlobalEndEvent). EndGame(false): "Fail", the lost sound and endScreen.
// Our choice (faults mended): one end latch per game, so a second EndGame(true) (two enders taken)
// does nothing; a non-positive correctLettersToCollect counts as reached, with the speed-up target
// twice the original speed.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/enum.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class ParticleSystem;
}
class Shared_LetterStreamer;

class Shared_LetterSequenceGameManager : public eng::Component, public kits::IPickupTaker {
  ENG_COMPONENT(Shared_LetterSequenceGameManager, eng::Component)
 public:
  ENG_NESTED_ENUM(GameType, Game1, Game2)
  static inline bool finishedCollectingLetters = false;

  ActiveLetter gameCorrespondingLetter = ActiveLetter::alf;
  int correctLettersToCollect = 7;
  eng::Handle<eng::Transform> hiveReference;
  eng::Handle<eng::Object> starsOverHeadReference;
  eng::Handle<eng::Object> endScreen;
  eng::EventList actionAnimationEvent;
  eng::EventList gameEndEvent;
  eng::EventList onCorrectItemPickup;
  eng::EventList onWrongItemPickup;
  bool dontCallGlobalEndEvent = false;
  eng::Handle<eng::Object> wrongEffect;
  eng::Handle<eng::ParticleSystem> popParticleEffect;
  bool enableForceTriggerOnEnd = false;
  bool autoStartGameOnAwake = false;
  GameType gameType = GameType::Game1;
  bool uniquePickupSoundForEachLetter = false;
  std::shared_ptr<eng::AudioClip> correctLetterPickupSFX;
  std::shared_ptr<eng::AudioClip> wrongLetterPickupSFX;
  std::shared_ptr<eng::AudioClip> gameLostSFX;
  std::shared_ptr<eng::AudioClip> bubblePopSfx;
  std::shared_ptr<eng::AudioClip> collisionSound;
  std::shared_ptr<eng::AudioClip> starPickupSound;
  std::shared_ptr<eng::AudioClip> tutorialAudio;
  bool dontShowMonsterInEndScreen = false;

  bool gameStarted = false;
  int correctLettersCollected = 0;
  int wrongLettersCollected = 0;
  eng::Handle<Shared_LetterStreamer> letterStreamer;
  float originalHorizontalSpeed = 1.0f;
  bool finishedInstructions = false;
  bool forcePlayAction = false;
  bool forcePlayActionToggle = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void update() override;
  void on_physics_step() override;
  void on_disable() override;

  bool TakesPlatformerPickups() const override { return false; }
  void ItemPicketUp(eng::Object* item) override;
  void StartGame();
  void EndGame(bool won);
  void RetryGame();
  void FinishCollecting();
  void PlayHiveAnimation();
  void Instance_OnTutorialSkipped();
  static void reflect(eng::ClassBuilder<Shared_LetterSequenceGameManager>& b);

 private:
  eng::Routine ShowInstructions();
  eng::Routine EndGameLateEvents();
  void StartWithMusic();
  void PlayOnce(const std::shared_ptr<eng::AudioClip>& c) const;
  bool ReachedTarget() const { return correctLettersCollected >= correctLettersToCollect; }
  SkipSubscription skip_;
  bool won_ = false;
  kits::EndOnce end_;
};
