// The running sheep game's score keeper and screen protocol (the collect-twelve template).
// - Registration: Instance is set when created and empty, and never cleared by the manager (a
//   destroyed manager reads as none).
// - First frame: the skip handler joins the hub's OnTutorialSkipped; EnableChest(main, 100, 10).
//   A first visit stops Music, plays MonsterInstructionAudio and calls PlayMonsterInstruction(1, its
//   clip's length, 1, callBack); a repeat visit (or no hub) plays Music, nothing else: the spawner
//   starts by itself.
// - Skip handler (every skip): stop the instruction and end it: callBack (screen seen, Music plays)
//   runs then, once, instead of at the monster's callback.
// - When disabled on the Game2 screen of its letter the instruction stops and callBack runs, so
//   leaving the screen marks the instruction seen; the skip handler leaves in every case.
// - AddScore counts on after the win; the win (OnStopGame(1) when anybody listens, the scene's
//   game-stopped event, "ShowEndScreen" 2 s later, ShowEndScreen(true, true, false, true)) happens
//   once.
// Our choice: a first visit whose instruction source has no clip talks for 0 s.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/SkipSubscription.h"
#include "minigames/kits/hooks/EndOnce.h"

class GameManagerKhaaShepGame2 : public eng::Component {
  ENG_COMPONENT(GameManagerKhaaShepGame2, eng::Component)
 public:
  static inline eng::Handle<GameManagerKhaaShepGame2> Instance;
  eng::Event<int> OnStopGame;
  bool gameCompleted = false;
  int Score = 0;
  int letterRequired = 12;
  eng::Handle<eng::AudioSource> Music;
  eng::Handle<eng::AudioSource> MonsterInstructionAudio;
  ActiveLetter activeLetter = ActiveLetter::raa;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;
  void AddScore();
  void EndGame();
  void ShowEndScreen();
  void callBack();
  void OnTutorialSkipped();
  static void reflect(eng::ClassBuilder<GameManagerKhaaShepGame2>& b);

 private:
  eng::Routine Instruction();
  SkipSubscription skip_;
  kits::EndOnce end_;
};
