/*
 * Runs one round of a letter-collecting game from the opening instruction to the end screen. The
 * first frame joins the skip signal, sets up the chest and, on a first run, starts the voiced
 * instruction as a routine. Score then arrives through AddScore, which ends the round once and
 * schedules the end screen.
 */
#include "minigames/kits/tapflight/Game1ManagerFaa.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/SkipIsFor.h"
#include "minigames/kits/tapflight/WinStars.h"

void Game1ManagerFaa::describe(eng::FieldBinder& b) {
  b.field("letterRequired", letterRequired);
  b.field("Score", Score);
  b.field("gameCompleted", gameCompleted);
  b.field("activeLetter", activeLetter);
  b.field("Game1", Game1);
  b.field("HaveInstruction", HaveInstruction);
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
  b.field("ParticalColor", ParticalColor);
}

void Game1ManagerFaa::reflect(eng::ClassBuilder<Game1ManagerFaa>& b) {
  b.method("callBack", &Game1ManagerFaa::callBack)
      .method("OnTutorialSkipped", &Game1ManagerFaa::OnTutorialSkipped)
      .method("AddScore", &Game1ManagerFaa::AddScore)
      .method("EndGame", &Game1ManagerFaa::EndGame)
      .method("ShowEndScreen", &Game1ManagerFaa::ShowEndScreen);
}

void Game1ManagerFaa::on_first_frame() {
  IMinigameHost& g = MinigameHost();
  skip_.join(this, [this] { OnTutorialSkipped(); });
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (g.IsFirstRun(activeLetter) && HaveInstruction) {
    eng::AudioSource* voice = MonsterInstructionAudio.get();
    if (voice && voice->clip()) {
      start_routine(Instruction());
      return;
    }
    // Without a clip there is nothing to wait for, so play starts at once and callBack is not
    // reached from here.
    eng::log_warning("Game1ManagerFaa: HaveInstruction without an instruction clip", path());
  }
  eng::log_info("StartPlay");
}

void Game1ManagerFaa::on_disable() {
  skip_.leave();
  kits::release_game(Instance, this);
}

eng::Routine Game1ManagerFaa::Instruction() {
  // The skip signal is handed to the wait, and the screen is marked as seen only after the wait
  // returns.
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal());
  callBack();
}

void Game1ManagerFaa::callBack() {
  MinigameHost().SetScreenSeen(activeLetter);
}

void Game1ManagerFaa::OnTutorialSkipped() {
  // A skip meant for another game or letter is ignored.
  if (!kits::skip_is_for(Game1, activeLetter)) return;
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  skip_.raise();
}

void Game1ManagerFaa::AddScore() {
  Score += 1;
  // With letterRequired at 5 the fifth call ends the round; a sixth still raises Score but goes no
  // further.
  if (Score < letterRequired || gameCompleted) return;
  // Set before EndGame, so a listener that scores again during the stop signal cannot end the
  // round twice.
  gameCompleted = true;
  EndGame();
  eng::log_info(std::to_string(Score));
  if (SpawnStarsForWin* stars = eng::world().find_first<SpawnStarsForWin>()) stars->SpawnWinStar();
  // Leaves 4 s for the win stars before the end screen. The name must match the one registered in
  // reflect.
  invoke("ShowEndScreen", 4.0f);
}

void Game1ManagerFaa::EndGame() {
  // The stop goes out twice with the same value: to this manager's own listeners and through the
  // kit's shared GameStopped.
  OnStopGame.raise(1);
  kits::GameStopped::Raise(*this, 1);
}

void Game1ManagerFaa::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}
