// The collect-twelve score keeper of the catch games: a registered instance, a score of correct
// catches up to EggRequired, OnStopGame(1) raised once at the win, and the end screen 2 s later.
// - Registration as every kit scene service (a second live instance stays unregistered, with a
//   warning); Ins is cleared when the registered instance is disabled.
// - When created the nests go to the world x of the screen's left and right edges, keeping their
//   own y and z (FixScreenRatio).
// - First frame: the skip handler joins the hub's OnTutorialSkipped and the chest is enabled
//   (main camera, 100, 10). On a first visit with HaveInstruction the instruction plays 1 s later
//   and play opens at callBack, at the instruction's end or at the skip, whichever comes first;
//   otherwise play opens at once.
// - The skip answers only on the screen Game1 names (Game1 or Game2) with the session's letter
//   equal to activeLetter; once answered it raises OnInstructionSkipped, on which a piece whose
//   input waits for the instruction on a timer of its own opens it at once (the lily pads' lock).
// - AddScore keeps counting after the win; the win is raised once.
// Our choice: HaveInstruction with no instruction source or clip opens play at once (there is
// nothing to wait for), with one warning naming the object.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/field_binder.h"
#include "framework/Enums.h"
#include "framework/screens/SkipSubscription.h"
#include "framework/bases/IAspectRatio.h"
#include "minigames/kits/hooks/EndOnce.h"

namespace eng {
class Object;
}

class GameManager : public eng::Component, public IAspectRatio {
  ENG_COMPONENT(GameManager, eng::Component)
 public:
  static inline eng::Handle<GameManager> Ins;
  // Raised once with 1 when the game is won.
  eng::Event<int> OnStopGame;
  // Raised when a skip of the instruction is answered, after the screen is marked seen.
  eng::Event<> OnInstructionSkipped;
  int EggRequired = 12;
  int Score = 0;
  bool IsFinished = false;
  // Play may begin; the spawners and the basket wait for it.
  bool IsStartedGamePlay = false;
  ActiveLetter activeLetter = ActiveLetter::dal;
  // The screen whose tutorial skip this game answers: Game1 (true) or Game2 (false).
  bool Game1 = false;
  bool HaveInstruction = true;
  eng::Handle<eng::AudioSource> MonsterInstructionAudio;
  eng::Handle<eng::Object> LeftNest;
  eng::Handle<eng::Object> RightNest;

  void describe(eng::FieldBinder& b) override;
  void on_create() override;
  void on_first_frame() override;
  void on_disable() override;

  void FixScreenRatio() override;
  void callBack();
  void OnTutorialSkipped();
  void AddScore();
  void EndGame();
  void ShowEndScreen();
  static void reflect(eng::ClassBuilder<GameManager>& b);

 private:
  eng::Routine Instruction();
  SkipSubscription skip_;
  kits::EndOnce end_;
};

namespace kits {
// The registered GameManager, or null with one warning naming `who` (the spawners and the basket
// subscribe through it and do nothing without it).
GameManager* catch_manager(const eng::Component& who);
}  // namespace kits
