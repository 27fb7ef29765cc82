// The score keeper of the thrown-letter games (popcorn, dog bones, bubbles): the
// collect-twelve manager with its raccoon.
// - Registration: the first manager created becomes RaaGameManager::Ins; a second one stays
//   unregistered with one warning and is not carried into later scenes. Ins is cleared when the
//   registered manager is disabled. Every manager, also a second one, places the raccoon when
//   created (FixScreenRatio): its x = the right screen edge's world x - 0.5 x its renderer's
//   bounds max x, y and z kept.
// - First frame: the skip handler joins the hub's OnTutorialSkipped; EnableChest(main, 100, 10);
//   on a first visit of activeLetter the instruction source plays and
//   PlayMonsterInstruction(1, its clip's length, 1, callBack). A repeat visit does nothing more:
//   the spawners start by themselves.
// - Skip handler (every skip, no scene or letter test): stop the instruction and end it: callBack,
//   which marks the screen seen, runs then, once (the monster's callback or the skip, whichever
//   comes first).
// - AddScore counts on after the win. The win, once: Stop (OnStopGame(1) when subscribed, then the
//   scene's game-stopped event), the score to the debug log, the raccoon 1/2.75 up in its own axes
//   dancing ("Dance"), and "ShowEndScreen" 1 s later: ShowEndScreen(true, true, false, true),
//   asked for once whatever calls it again.
// Our choice: a first visit whose instruction source has no clip talks for 0 s (the callback still
// marks the screen seen).
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

class RaaGameManager : public eng::Component {
  ENG_COMPONENT(RaaGameManager, eng::Component)
 public:
  static inline eng::Handle<RaaGameManager> Ins;
  eng::Event<int> OnStopGame;
  eng::Handle<eng::Object> Racoon;
  bool gameCompleted = false;
  int Score = 0;
  int EggRequired = 12;
  eng::Handle<eng::AudioSource> MonsterInstructionAudio;
  ActiveLetter activeLetter = ActiveLetter::raa;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_disable() override;
  void on_first_frame() override;

  void AddScore();
  void EndGame();
  void ShowEndScreen();
  void callBack();
  void OnTutorialSkipped();
  void FixScreenRatio();
  static void reflect(eng::ClassBuilder<RaaGameManager>& b);

 private:
  eng::Routine Instruction();
  SkipSubscription skip_;
  kits::EndOnce end_;
};
