/*
 * Runs a letter-row round from its opening to its end screen. The first frame either speaks the
 * instruction or starts play at once. Scores then come in through AddScore, and the one that
 * reaches the target stops the game through EndGame and schedules ShowEndScreen. The skip signal
 * joins the hub's skip to the waiting Instruction routine, and gameCompleted keeps the win from
 * running twice.
 */
#include "minigames/kits/letter_row/BaaGame1Manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/GameStopped.h"

using Vennrit::Utils::CameraUtils;

void BaaGame1Manager::describe(eng::FieldBinder& b) {
  b.field("Racoon", Racoon);
  b.field("controlCowsAnimation", controlCowsAnimation);
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
  b.field("gameCompleted", gameCompleted);
  b.field("Score", Score);
  b.field("letterRequired", letterRequired);
}

// The delayed call in AddScore asks for "ShowEndScreen" by name, so that entry must keep matching
// it.
void BaaGame1Manager::reflect(eng::ClassBuilder<BaaGame1Manager>& b) {
  b.method("callBack", &BaaGame1Manager::callBack)
      .method("AddScore", &BaaGame1Manager::AddScore)
      .method("OnTutorialSkipped", &BaaGame1Manager::OnTutorialSkipped)
      .method("EndGame", &BaaGame1Manager::EndGame)
      .method("ShowEndScreen", &BaaGame1Manager::ShowEndScreen)
      .method("FixScreenRatio", &BaaGame1Manager::FixScreenRatio);
}

void BaaGame1Manager::on_create() { kits::register_game(Ins, this); }

void BaaGame1Manager::on_disable() {
  // The handler joined on the first frame captures this, so a disabled manager has to stop
  // receiving skips.
  skip_.leave();
  kits::release_game(Ins, this);
}

void BaaGame1Manager::on_first_frame() {
  // Joined before Instruction starts, so a skip during its first moments is not missed.
  skip_.join(this, [this] { OnTutorialSkipped(); });
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (g.IsFirstRun(Letter())) start_routine(Instruction());
  else if (EventStartGame* s = EventStartGame::Ins.get()) s->StartPlay();
}

eng::Routine BaaGame1Manager::Instruction() {
  // Returns on a skip as well as on the natural end, so callBack has a single call site here.
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal());
  callBack();
}

void BaaGame1Manager::OnTutorialSkipped() {
  // The voice is silenced before the signal lets the waiting routine go on to callBack.
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  skip_.raise();
}

void BaaGame1Manager::callBack() {
  MinigameHost().SetScreenSeen(Letter());
}

void BaaGame1Manager::AddScore() {
  ++Score;
  // With letterRequired at 12, the 11th answer returns here, the 12th wins, and a 13th only raises
  // Score.
  if (Score < letterRequired || gameCompleted) return;
  // Set before EndGame, so a listener that scores during the stop event cannot trigger a second
  // win.
  gameCompleted = true;
  EndGame();
  eng::log_info(std::to_string(Score));
  invoke("ShowEndScreen", 2.0f);
}

void BaaGame1Manager::EndGame() {
  // The manager's own subscribers hear the stop before the scene-wide listeners, and the row
  // closes its openings last.
  if (!OnStopGame.empty()) OnStopGame.raise(1);
  kits::GameStopped::Raise(*this, 1);
  if (kits::LetterRowOpenings* row = controlCowsAnimation.get()) row->CloseOpenings();
}

void BaaGame1Manager::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}

void BaaGame1Manager::FixScreenRatio() {
  eng::Object* r = Racoon.get();
  if (!r) return;
  eng::Renderer* rend = r->get_component<eng::Renderer>();
  const float right = CameraUtils::GetWorldPosition({1, 0, CameraUtils::GetScreenBounds().z}).x;
  // Without a renderer the object's own x stands in for the right side of its bounds.
  const float edge = rend ? rend->bounds().max.x : r->transform().position().x;
  const eng::Vec3 p = r->transform().position();
  r->transform().set_position({right - edge / 1.25f, p.y, p.z});
}
