/*
 * Runs a round from the opening instruction to the end screen and owns the stop event that the
 * track pieces and the player subscribe to. The first frame either starts play at once or runs the
 * instruction routine, which reaches callBack when the instruction ends or a skip raises its
 * signal. AddScore then counts up to letterRequired, and EndGame tells the pieces to stop before
 * the end screen is queued.
 */
#include "minigames/runner/cow_runner/GameManagerBaaGame2.h"

#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/GameStopped.h"

void GameManagerBaaGame2::describe(eng::FieldBinder& b) {
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
  b.field("gameCompleted", gameCompleted);
  b.field("Score", Score);
  b.field("letterRequired", letterRequired);
}

void GameManagerBaaGame2::reflect(eng::ClassBuilder<GameManagerBaaGame2>& b) {
  b.method("callBack", &GameManagerBaaGame2::callBack)
      .method("AddScore", &GameManagerBaaGame2::AddScore)
      .method("OnTutorialSkipped", &GameManagerBaaGame2::OnTutorialSkipped)
      .method("EndGame", &GameManagerBaaGame2::EndGame)
      .method("ShowEndScreen", &GameManagerBaaGame2::ShowEndScreen);
}

// A call made while no manager is registered is dropped, not kept for a later one.
void GameManagerBaaGame2::JoinStop(const eng::Component* who, std::function<void(int)> fn) {
  if (GameManagerBaaGame2* m = Instance.get()) m->OnStopGame.add(who, std::move(fn));
}

bool GameManagerBaaGame2::TutorialPlays() {
  return MinigameHost().IsTutorialPlaying();
}

// The field starts at -1, so zero or more means a stop has happened: a stop at 40 s asked about at
// 41.5 s gives 1.5.
float GameManagerBaaGame2::SinceStop() {
  GameManagerBaaGame2* m = Instance.get();
  return m && m->stoppedAt_ >= 0.0f ? eng::Time::now() - m->stoppedAt_ : -1.0f;
}

void GameManagerBaaGame2::on_create() { kits::register_game(Instance, this, kits::Duplicate::Quiet); }

void GameManagerBaaGame2::on_disable() {
  skip_.leave();
  kits::release_game(Instance, this);
}

void GameManagerBaaGame2::on_first_frame() {
  skip_.join(this, [this] { OnTutorialSkipped(); });
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (!g.IsFirstRun(ActiveLetter::ba)) {
    if (EventStartGame* s = EventStartGame::Ins.get()) s->StartPlay();
    return;
  }
  start_routine(Instruction());
}

eng::Routine GameManagerBaaGame2::Instruction() {
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal());
  callBack();
}

void GameManagerBaaGame2::OnTutorialSkipped() {
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  skip_.raise();
}

void GameManagerBaaGame2::callBack() {
  MinigameHost().SetScreenSeen(ActiveLetter::ba);
}

void GameManagerBaaGame2::AddScore() {
  ++Score;
  // With 12 required, the twelfth call passes; the thirteenth still raises Score but returns here
  // because gameCompleted is set.
  if (Score < letterRequired || gameCompleted) return;
  gameCompleted = true;
  EndGame();
  invoke("ShowEndScreen", 2.5f);
}

void GameManagerBaaGame2::EndGame() {
  // Stamped before the event is raised, so a handler that asks SinceStop already gets zero or
  // more.
  stoppedAt_ = eng::Time::now();
  if (!OnStopGame.empty()) OnStopGame.raise(1);
  kits::GameStopped::Raise(*this, 1);
}

void GameManagerBaaGame2::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .music = kits::EndOnce::Music::Keep});
}
