/*
 * Runs a round from the first frame to the end screen. The first frame starts play directly or
 * runs the Instruction routine, which waits for the voice and then has callBack start play. Right
 * taps arrive through AddScore, and the one that reaches EggRequired raises the stop events and
 * schedules the end screen.
 */
#include "minigames/puzzle/deer_rabbits/GheinGame1Manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/GameStopped.h"
#include "minigames/kits/hooks/SkipIsFor.h"

void GheinGame1Manager::describe(eng::FieldBinder& b) {
  b.field("gameCompleted", gameCompleted);
  b.field("Score", Score);
  b.field("EggRequired", EggRequired);
  b.field("activeLetter", activeLetter);
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
}

void GheinGame1Manager::reflect(eng::ClassBuilder<GheinGame1Manager>& b) {
  b.method("callBack", &GheinGame1Manager::callBack)
      .method("OnTutorialSkipped", &GheinGame1Manager::OnTutorialSkipped)
      .method("AddScore", &GheinGame1Manager::AddScore)
      .method("EndGame", &GheinGame1Manager::EndGame)
      .method("ShowEndScreen", &GheinGame1Manager::ShowEndScreen)
      .method("FixScreenRatio", &GheinGame1Manager::FixScreenRatio);
}

// SpawnDeers looks up Ins in its own first frame and skips its subscription when it is empty, so
// registration has to come earlier than that.
void GheinGame1Manager::on_create() { kits::register_game(Ins, this); }

void GheinGame1Manager::on_disable() {
  skip_.leave();
  kits::release_game(Ins, this);
}

void GheinGame1Manager::on_first_frame() {
  // Joined before the instruction starts, so a skip can reach the signal that the routine waits
  // on.
  skip_.join(this, [this] { OnTutorialSkipped(); });
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (g.IsFirstRun(activeLetter)) start_routine(Instruction());
  else if (EventStartGame* s = EventStartGame::Ins.get()) s->StartPlay();
}

eng::Routine GheinGame1Manager::Instruction() {
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal());
  callBack();
}

void GheinGame1Manager::callBack() {
  MinigameHost().SetScreenSeen(activeLetter);
  if (EventStartGame* s = EventStartGame::Ins.get()) s->StartPlay();
}

void GheinGame1Manager::OnTutorialSkipped() {
  if (!kits::skip_is_for(true, activeLetter)) return;
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  // Raising the signal is enough: Instruction goes on to callBack itself, and calling callBack
  // here too would start play twice.
  skip_.raise();
}

void GheinGame1Manager::AddScore() {
  ++Score;
  // With EggRequired at 12, the 11th call returns on the score, the 12th passes, and the 13th
  // returns on gameCompleted.
  if (Score < EggRequired || gameCompleted) return;
  gameCompleted = true;
  EndGame();
  eng::log_info(std::to_string(Score));
  invoke("ShowEndScreen", 1.0f);
}

void GheinGame1Manager::EndGame() {
  if (!OnStopGame.empty()) OnStopGame.raise(1);
  kits::GameStopped::Raise(*this, 1);
}

void GheinGame1Manager::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}
