/*
 * Keeps the running sheep game's score and frames play with an opening and an ending. A first
 * visit waits for the spoken instruction before callBack marks the screen seen and starts the
 * music; a repeat visit goes straight to the music. AddScore leads to the ending: EndGame tells
 * the listeners at once, and ShowEndScreen follows through a delayed call by name, so that string
 * and the one in reflect must change together.
 */
#include "minigames/puzzle/running_sheep/GameManagerKhaaShepGame2.h"

#include "engine/render/camera.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/GameStopped.h"
#include "minigames/kits/hooks/SkipIsFor.h"

void GameManagerKhaaShepGame2::describe(eng::FieldBinder& b) {
  b.field("gameCompleted", gameCompleted);
  b.field("Score", Score);
  b.field("letterRequired", letterRequired);
  b.field("Music", Music);
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
  b.field("activeLetter", activeLetter);
}

void GameManagerKhaaShepGame2::reflect(eng::ClassBuilder<GameManagerKhaaShepGame2>& b) {
  b.method("AddScore", &GameManagerKhaaShepGame2::AddScore)
      .method("EndGame", &GameManagerKhaaShepGame2::EndGame)
      .method("ShowEndScreen", &GameManagerKhaaShepGame2::ShowEndScreen)
      .method("callBack", &GameManagerKhaaShepGame2::callBack)
      .method("OnTutorialSkipped", &GameManagerKhaaShepGame2::OnTutorialSkipped);
}

void GameManagerKhaaShepGame2::on_create() { kits::register_game(Instance, this, kits::Duplicate::Quiet); }

void GameManagerKhaaShepGame2::on_first_frame() {
  // Joined before the visit check, so a skip reaches the handler on repeat visits too.
  skip_.join(this, [this] { OnTutorialSkipped(); });
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (!g.IsFirstRun(activeLetter)) {
    if (eng::AudioSource* m = Music.get()) m->play();
    return;
  }
  if (eng::AudioSource* m = Music.get()) m->stop();
  start_routine(Instruction());
}

eng::Routine GameManagerKhaaShepGame2::Instruction() {
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal());
  callBack();
}

void GameManagerKhaaShepGame2::on_disable() {
  if (kits::skip_is_for(false, activeLetter)) {
    // The voice stops before callBack starts the music, so the two do not overlap.
    if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
    callBack();
  }
  skip_.leave();
}

void GameManagerKhaaShepGame2::OnTutorialSkipped() {
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  // The raised signal ends the wait in Instruction, which then runs callBack; calling it here as
  // well would run it twice.
  skip_.raise();
}

void GameManagerKhaaShepGame2::callBack() {
  MinigameHost().SetScreenSeen(activeLetter);
  if (eng::AudioSource* m = Music.get()) m->play();
}

void GameManagerKhaaShepGame2::AddScore() {
  ++Score;
  // With letterRequired at 12, the twelfth call passes; a thirteenth still raises Score to 13 but
  // returns here because of gameCompleted.
  if (Score < letterRequired || gameCompleted) return;
  // Set before EndGame, so a listener that scores during the event cannot start a second ending.
  gameCompleted = true;
  EndGame();
  invoke("ShowEndScreen", 2.0f);
}

void GameManagerKhaaShepGame2::EndGame() {
  if (!OnStopGame.empty()) OnStopGame.raise(1);
  kits::GameStopped::Raise(*this, 1);
}

void GameManagerKhaaShepGame2::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}
