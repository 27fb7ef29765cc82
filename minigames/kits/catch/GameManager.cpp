/*
 * Runs a catch round from its opening to the end screen. Registration and nest placement happen on
 * creation; the first frame then opens play at once or starts the instruction, whose wait ends in
 * callBack. IsStartedGamePlay is the gate that the basket and spawners poll, and OnStopGame tells
 * them the round is over. Catches arrive through AddScore, which leads to EndGame and, after a
 * pause, to ShowEndScreen.
 */
#include "minigames/kits/catch/GameManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/hooks/GameStopped.h"
#include "minigames/kits/hooks/SkipIsFor.h"

using Vennrit::Utils::CameraUtils;

void GameManager::describe(eng::FieldBinder& b) {
  b.field("EggRequired", EggRequired);
  b.field("Score", Score);
  b.field("IsFinished", IsFinished);
  b.field("IsStartedGamePlay", IsStartedGamePlay);
  b.field("activeLetter", activeLetter);
  b.field("Game1", Game1);
  b.field("HaveInstruction", HaveInstruction);
  b.field("MonsterInstructionAudio", MonsterInstructionAudio);
  b.field("LeftNest", LeftNest);
  b.field("RightNest", RightNest);
}

void GameManager::reflect(eng::ClassBuilder<GameManager>& b) {
  b.method("callBack", &GameManager::callBack)
      .method("OnTutorialSkipped", &GameManager::OnTutorialSkipped)
      .method("AddScore", &GameManager::AddScore)
      .method("EndGame", &GameManager::EndGame)
      .method("ShowEndScreen", &GameManager::ShowEndScreen)
      .method("FixScreenRatio", &GameManager::FixScreenRatio);
}

void GameManager::on_create() {
  // Done on creation so that pieces which look up Ins on their first frame can find it.
  kits::register_game(Ins, this);
  FixScreenRatio();
}

void GameManager::FixScreenRatio() {
  const float depth = CameraUtils::GetScreenBounds().z;
  const auto place = [](eng::Object* nest, float x) {
    if (!nest) return;
    const eng::Vec3 p = nest->transform().position();
    nest->transform().set_position({x, p.y, p.z});
  };
  place(LeftNest.get(), CameraUtils::GetWorldPosition({0, 0, depth}).x);
  place(RightNest.get(), CameraUtils::GetWorldPosition({1, 0, depth}).x);
}

void GameManager::on_first_frame() {
  IMinigameHost& g = MinigameHost();
  // Joined before the instruction starts, so a skip during it has a handler; on_disable leaves
  // again.
  skip_.join(this, [this] { OnTutorialSkipped(); });
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (!g.IsFirstRun(activeLetter) || !HaveInstruction) {
    IsStartedGamePlay = true;
    return;
  }
  eng::AudioSource* voice = MonsterInstructionAudio.get();
  // Opening play on this path does not go through callBack, so SetScreenSeen is not called.
  if (!voice || !voice->clip()) {
    eng::log_warning("GameManager: HaveInstruction without an instruction clip; play opens at once", path());
    IsStartedGamePlay = true;
    return;
  }
  start_routine(Instruction());
}

// A skip does not call callBack itself. OnTutorialSkipped raises the signal awaited here, so the
// finished voice and the skip both open play through the same line.
eng::Routine GameManager::Instruction() {
  co_await kits::VoicedInstruction(*this, MonsterInstructionAudio, skip_.signal(), 1.0f);
  callBack();
}

void GameManager::on_disable() {
  skip_.leave();
  kits::release_game(Ins, this);
}

void GameManager::callBack() {
  eng::log_info("callBack");
  IsStartedGamePlay = true;
  MinigameHost().SetScreenSeen(activeLetter);
}

void GameManager::OnTutorialSkipped() {
  // A skip meant for another screen or letter returns here, before the voice or the wait is
  // touched.
  if (!kits::skip_is_for(Game1, activeLetter)) return;
  if (eng::AudioSource* voice = MonsterInstructionAudio.get()) voice->stop();
  // Raised ahead of OnInstructionSkipped, so the instruction's wait is released before the
  // listeners are told.
  skip_.raise();
  OnInstructionSkipped.raise();
}

void GameManager::AddScore() {
  Score += 1;
  // With EggRequired 12, the twelfth catch ends the game and a thirteenth only raises Score to 13.
  // A requirement of zero or less is met by the first catch, not at the start.
  if (Score >= EggRequired && !IsFinished) EndGame();
}

void GameManager::EndGame() {
  // Set before the raise, so a handler that scores again cannot raise a second win.
  IsFinished = true;
  OnStopGame.raise(1);
  kits::GameStopped::Raise(*this, 1);
  eng::log_info(std::to_string(Score));
  invoke("ShowEndScreen", 2.0f);
}

void GameManager::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}

namespace kits {
GameManager* catch_manager(const eng::Component& who) {
  if (GameManager* m = GameManager::Ins.get()) return m;
  // The key holds the asking object's path, so each object gets its own warning and repeated calls
  // from it add none.
  eng::log_warning_once("no-GameManager:" + who.path(),
                        std::string(who.class_info().name) + ": no GameManager.Ins in the scene; it does nothing",
                        who.path());
  return nullptr;
}
}  // namespace kits
