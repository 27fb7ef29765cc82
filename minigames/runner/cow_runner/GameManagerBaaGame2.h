// The cow runner's manager: the collect-twelve template for ba, whose Instance every piece of this
// game reads at its first frame.
// - Registration: Instance is set when created (if empty, silently) and cleared when this manager
//   is disabled.
// - First frame: joins the hub's skip; EnableChest(main, 100, 10); a repeat visit (or no hub) raises
//   EventStartGame.StartPlay; a first visit plays MonsterInstructionAudio and
//   PlayMonsterInstruction(1, its clip's length, 1, callBack). No piece waits for the start signal:
//   play waits only for the hub's instruction to end.
// - Skip (every skip): the instruction stops and ends: callBack, which marks the screen seen, runs
//   then, once, instead of at the monster's callback.
// - AddScore counts on after the win; the win happens once: OnStopGame(1) (only with subscribers),
//   the scene's game-stopped event (the scene's sound player stops the music) and "ShowEndScreen"
//   2.5 s later, which calls ShowEndScreen(true, true, false, false).
// - The pieces subscribe to OnStopGame bound to themselves (JoinStop): a piece destroyed before the
//   stop is dropped from the event, never called. SinceStop tells a piece made after the stop how
//   long ago it was.
#pragma once

#include <functional>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/field_binder.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/EndOnce.h"

class GameManagerBaaGame2 : public eng::Component {
  ENG_COMPONENT(GameManagerBaaGame2, eng::Component)
 public:
  static inline eng::Handle<GameManagerBaaGame2> Instance;
  eng::Event<int> OnStopGame;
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
  static void reflect(eng::ClassBuilder<GameManagerBaaGame2>& b);

  // Subscribes `fn`, bound to `who`, to the registered manager's OnStopGame; nothing without one.
  static void JoinStop(const eng::Component* who, std::function<void(int)> fn);
  // The hub's instruction is playing (false without a hub).
  static bool TutorialPlays();
  // Engine-clock seconds since the registered manager raised its stop; negative before (or without
  // a manager).
  static float SinceStop();

 private:
  eng::Routine Instruction();
  SkipSubscription skip_;
  float stoppedAt_ = -1.0f;
  kits::EndOnce end_;
};
