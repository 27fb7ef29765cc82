/*
 * Keeps the score of the thrown-letter games, declares the win once and leads on to the end
 * screen. The first frame joins the skip signal and may start the spoken instruction, while play
 * itself does not wait for it. AddScore drives the win: EndGame tells the listeners, the raccoon
 * dances, and ShowEndScreen follows by name.
 */
#include "minigames/kits/thrown_letters/RaaGameManager.h"

#include <string>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/GameStopped.h"

using Vennrit::Utils::CameraUtils;

void RaaGameManager::describe(eng::FieldBinder& b) {
  b.field("Racoon", Racoon);
  b.field("gameCompleted", gameCompleted);
  b.field("Score", Score);
  b.field("EggRequired", EggRequired);
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
  b.field("activeLetter", activeLetter);
}

void RaaGameManager::reflect(eng::ClassBuilder<RaaGameManager>& b) {
  b.method("AddScore", &RaaGameManager::AddScore)
      .method("EndGame", &RaaGameManager::EndGame)
      .method("ShowEndScreen", &RaaGameManager::ShowEndScreen)
      .method("callBack", &RaaGameManager::callBack)
      .method("OnTutorialSkipped", &RaaGameManager::OnTutorialSkipped)
      .method("FixScreenRatio", &RaaGameManager::FixScreenRatio);
}

void RaaGameManager::on_create() {
  kits::register_game(Ins, this);
  FixScreenRatio();
}

void RaaGameManager::on_disable() {
  skip_.leave();
  kits::release_game(Ins, this);
}

void RaaGameManager::on_first_frame() {
  skip_.join(this, [this] { OnTutorialSkipped(); });
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (g.IsFirstRun(activeLetter)) start_routine(Instruction());
}

eng::Routine RaaGameManager::Instruction() {
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal());
  // The routine is the one place here that calls callBack, so a clip that ends and a skip cannot
  // both mark the screen.
  callBack();
}

void RaaGameManager::OnTutorialSkipped() {
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  // Wakes the waiting Instruction routine, which then does the marking; this handler does not mark
  // the screen itself.
  skip_.raise();
}

void RaaGameManager::callBack() {
  MinigameHost().SetScreenSeen(activeLetter);
}

void RaaGameManager::AddScore() {
  ++Score;
  // With EggRequired 12, the 11th call returns here, the 12th wins, and the 13th only raises
  // Score.
  if (Score < EggRequired || gameCompleted) return;
  // Set before EndGame, so a listener that adds to the score while being notified cannot start a
  // second win.
  gameCompleted = true;
  EndGame();
  eng::log_info(std::to_string(Score));
  if (eng::Object* r = Racoon.get()) {
    r->transform().translate({0, 1 / 2.75f, 0});
    if (auto* clip = r->get_component<eng::VectorAnimationPlayer>()) clip->set_sequence("Dance", true);
  }
  invoke("ShowEndScreen", 1.0f);
}

// Has no guard of its own: the once-only rule lives in AddScore, and a direct call raises both
// events again.
void RaaGameManager::EndGame() {
  if (!OnStopGame.empty()) OnStopGame.raise(1);
  kits::GameStopped::Raise(*this, 1);
}

void RaaGameManager::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}

// The result depends on where the raccoon stands, so a repeat call moves it again. Without a
// renderer, at x 4 and a right edge of 9, it goes to 9 - 2 = 7; a second call gives 9 - 3.5 = 5.5.
void RaaGameManager::FixScreenRatio() {
  eng::Object* r = Racoon.get();
  if (!r) return;
  const eng::Renderer* rend = r->get_component<eng::Renderer>();
  const float right = CameraUtils::GetWorldPosition({1, 0, CameraUtils::GetScreenBounds().z}).x;
  const float edge = rend ? rend->bounds().max.x : r->transform().position().x;
  const eng::Vec3 p = r->transform().position();
  r->transform().set_position({right - 0.5f * edge, p.y, p.z});
}
