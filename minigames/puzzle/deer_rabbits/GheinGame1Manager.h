// The deer and rabbits game's manager: the collect-twelve manager.
// - Registration: a second manager stays unregistered with one warning and is not carried into
//   later scenes; Ins is cleared when the registered manager is disabled.
// - First frame: the skip handler joins the hub's OnTutorialSkipped; EnableChest(main, 100, 10);
//   a repeat visit (or no hub) raises EventStartGame.StartPlay; a first visit plays
//   MonsterInstructionAudio and PlayMonsterInstruction(1, its clip's length, 1, callBack).
// - callBack: SetScreenSeen(activeLetter), then StartPlay.
// - Skip handler: only on the Game1 screen with the map's letter equal to activeLetter; it stops
//   the instruction and ends it: callBack runs then, once, instead of at the monster's callback.
// - AddScore counts on after the win; at EggRequired the win happens once: OnStopGame(1) (when
//   subscribed) and the scene's game-stopped event (the scene's SoundManager stops the music), the
//   score in the log, "ShowEndScreen" 1 s later (true, true, false, true).
// - FixScreenRatio does nothing.
// Our choice: a first visit whose instruction source has no clip talks for 0 s (the callback still
// marks the screen seen).
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

class GheinGame1Manager : public eng::Component {
  ENG_COMPONENT(GheinGame1Manager, eng::Component)
 public:
  static inline eng::Handle<GheinGame1Manager> Ins;
  eng::Event<int> OnStopGame;
  bool gameCompleted = false;
  int Score = 0;
  int EggRequired = 12;
  ActiveLetter activeLetter = ActiveLetter::gheen;
  eng::Handle<eng::AudioSource> MonsterInstructionAudio;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_disable() override;
  void on_first_frame() override;

  void callBack();
  void OnTutorialSkipped();
  void AddScore();
  void EndGame();
  void ShowEndScreen();
  void FixScreenRatio() {}
  static void reflect(eng::ClassBuilder<GheinGame1Manager>& b);

 private:
  eng::Routine Instruction();
  SkipSubscription skip_;
  kits::EndOnce end_;
};
