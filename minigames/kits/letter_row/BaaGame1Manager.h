// The manager of the letter rows (the cow mouths, and the winged characters deriving from it): a
// registered instance, a score of right answers up to letterRequired, OnStopGame(1) raised once at
// the win, and the end screen 2 s later.
// - Registration: the kit scene-service rule (a second manager stays unregistered with one warning,
//   and is not carried into later scenes); Ins is cleared when the registered manager is disabled.
// - First frame: the skip handler joins the hub's OnTutorialSkipped; EnableChest(main, 100, 10);
//   a repeat visit (or no hub) raises EventStartGame.StartPlay and nothing else; a first visit plays
//   MonsterInstructionAudio and PlayMonsterInstruction(1, its clip's length, 1, callBack).
// - Skip handler (every skip, no scene or letter test): stop the instruction and end it: callBack
//   runs then, once, instead of at the monster's callback.
// - AddScore counts on after the win; the win (Stop, log of the score, "ShowEndScreen" 2 s later)
//   happens once. Stop raises OnStopGame(1) (when subscribed), then the scene's game-stopped
//   event, whose sound player stops the music (not here).
// - Racoon/FixScreenRatio: the raccoon is placed at the right screen edge; nothing here calls it.
// Our choice: a first visit whose instruction source has no clip talks for 0 s (the callback still
// marks the screen seen).
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace kits {
// The game's row of openings whose scheduling the manager's Stop ends (the cow mouths' cow row).
// The manager's controlCowsAnimation names it in scene data by the class that implements it, so
// the reference keeps that class's name.
class LetterRowOpenings : public eng::Component {
  ENG_COMPONENT_NAMED(LetterRowOpenings, eng::Component, "ControlCowsAnimationBaaGame1")
 public:
  virtual void CloseOpenings() = 0;
};
}  // namespace kits

class BaaGame1Manager : public eng::Component {
  ENG_COMPONENT(BaaGame1Manager, eng::Component)
 public:
  static inline eng::Handle<BaaGame1Manager> Ins;
  eng::Event<int> OnStopGame;
  eng::Handle<eng::Object> Racoon;
  eng::Handle<kits::LetterRowOpenings> controlCowsAnimation;
  eng::Handle<eng::AudioSource> MonsterInstructionAudio;
  bool gameCompleted = false;
  int Score = 0;
  int letterRequired = 12;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_disable() override;
  void on_first_frame() override;
  virtual void callBack();

  void AddScore();
  void OnTutorialSkipped();
  void EndGame();
  void ShowEndScreen();
  void FixScreenRatio();
  static void reflect(eng::ClassBuilder<BaaGame1Manager>& b);

 protected:
  // The letter whose screen this manager plays (ba; the winged characters' manager plays sadd).
  virtual ActiveLetter Letter() const { return ActiveLetter::ba; }
  SkipSubscription skip_;

 private:
  eng::Routine Instruction();
  kits::EndOnce end_;
};
