// The tap-to-fly game manager: a registered instance (a second live one is ignored, silently), a
// score of right letters up to letterRequired, OnStopGame(1) and the scene's game-stopped event
// raised once at the win with the win stars, and the end screen 4 s later. Play needs no start
// signal: the flyer and the spawners run on their own and pause while an instruction plays.
// - First frame: the skip handler joins the hub's OnTutorialSkipped and the chest is enabled (main
//   camera, 100, 10); on a first visit with HaveInstruction the instruction plays at once with
//   callBack at its end or at the skip, whichever comes first; otherwise "StartPlay" is logged.
// - callBack (the one virtual slot) marks the screen seen. The skip answers only on the screen
//   Game1 names with the session's letter equal to activeLetter.
// - AddScore keeps counting after the win.
// Our choice: HaveInstruction with no instruction source or clip logs "StartPlay" as a repeat visit
// does, with one warning naming the object.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"
#include "minigames/kits/hooks/GameStopped.h"

class Game1ManagerFaa : public eng::Component {
  ENG_COMPONENT(Game1ManagerFaa, eng::Component)
 public:
  static inline eng::Handle<Game1ManagerFaa> Instance;
  // Raised once with 1 when the game is won.
  eng::Event<int> OnStopGame;
  int letterRequired = 12;
  int Score = 0;
  bool gameCompleted = false;
  ActiveLetter activeLetter = ActiveLetter::faa;
  bool Game1 = false;
  bool HaveInstruction = false;
  eng::Handle<eng::AudioSource> MonsterInstructionAudio;
  eng::Color ParticalColor = eng::Color::white();

  void describe(eng::FieldBinder& b) override;
  void on_create() override { kits::register_game(Instance, this, kits::Duplicate::Quiet); }
  void on_first_frame() override;
  void on_disable() override;

  virtual void callBack();
  void OnTutorialSkipped();
  void AddScore();
  void EndGame();
  void ShowEndScreen();
  static void reflect(eng::ClassBuilder<Game1ManagerFaa>& b);

 private:
  eng::Routine Instruction();
  SkipSubscription skip_;
  kits::EndOnce end_;
};
