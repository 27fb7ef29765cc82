/*
 * Keeps the score of a round in which a jumping character touches letters. Touches come in through
 * OnLetterCollect, which rewards a correct letter and passes a wrong one to OnObstacleHit. Once
 * enough are collected the end starts directly, or finishedCollecting is set and
 * EndGameUsingEndingStar starts it. Both ways meet in StartEnd, and the static preventInput stops
 * and starts the jumpers.
 */
#include "minigames/runner/jump_collecting/JumpCollecting_GameManager.h"

#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/runner/jump_collecting/JumpCollecting_LetterManager.h"
#include "minigames/runner/jump_collecting/JumpCollecting_PickableLetter.h"

void JumpCollecting_GameManager::describe(eng::FieldBinder& b) {
  b.field("correspondingLetter", correspondingLetter);
  b.field("lettersToCollect", lettersToCollect);
  b.field("lettersCollected", lettersCollected);
  b.field("wrongEffect", wrongEffect);
  b.field("buzzSound", buzzSound);
  b.field("tutorialAudio", tutorialAudio);
  b.field("onInstructionStart", onInstructionStart);
  b.field("hideMonsterInEndScreen", hideMonsterInEndScreen);
  b.field("hasEndingStar", hasEndingStar);
  b.field("skipped", skipped);
}

eng::AudioSource* JumpCollecting_GameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

void JumpCollecting_GameManager::on_first_frame() {
  // Both flags are static and outlive this object, so values left by an earlier round must be
  // reset before the letters are spawned.
  preventInput = true;
  finishedCollecting = false;
  skip_.join(this, [this] { OnTutorialSkipped(); });
  if (MinigameHost().IsFirstRun(correspondingLetter)) {
    start_routine(ShowInstructions());
  } else {
    preventInput = false;
  }
  // Runs on both paths, so on a first visit the letters are requested while the instruction still
  // holds input closed.
  if (auto* letters = eng::world().find_first<JumpCollecting_LetterManager>()) letters->SpawnLetters();
}

void JumpCollecting_GameManager::on_disable() {
  skip_.leave();
}

eng::Routine JumpCollecting_GameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = correspondingLetter,
                                  .clip = tutorialAudio,
                                  .play = kits::Instruction::Play::OneShot,
                                  .atLead = [this] { onInstructionStart.invoke(); }},
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // Jumpers test this flag in update, so clearing it is what sets them jumping.
  preventInput = false;
}

void JumpCollecting_GameManager::OnTutorialSkipped() {
  if (eng::AudioSource* a = Audio()) a->stop();
  skipped = true;
  skip_.raise();
}

void JumpCollecting_GameManager::OnLetterCollect(eng::Vec3 pos, JumpCollecting_PickableLetter* pl, eng::Object* letter) {
  // After the end only the star that started it is still taken.
  if (!pl || (ended_ && !pl->gameEnder)) return;
  if (!pl->correct) {
    OnObstacleHit(pos, letter);
    return;
  }
  // Further letters are still collected and counted while the star is awaited, but without their
  // sound.
  if (!finishedCollecting)
    if (eng::AudioSource* a = Audio(); a && pl->correspondingSFX) a->play_one_shot(pl->correspondingSFX);
  MinigameHost().CollectToChest({pos.x, pos.y}, 1.5f);
  // Destroyed after the sound has been taken from pl; pl is not read again below.
  if (letter) eng::world().destroy(letter);
  lettersCollected += 1;
  // Uses >= because letters keep counting past the goal while the star is awaited. With a goal of
  // 15, the 15th and later ones all arrive here, and setting the flag again changes nothing.
  if (lettersCollected >= lettersToCollect) {
    if (!hasEndingStar) StartEnd();
    else finishedCollecting = true;
  }
}

// The burst is moved before it plays so that it appears at the touch. A null o still costs the hit
// and plays the buzz.
void JumpCollecting_GameManager::OnObstacleHit(eng::Vec3 pos, eng::Object* o) {
  MinigameHost().OnHitObstacle(1);
  if (eng::AudioSource* a = Audio(); a && buzzSound) a->play_one_shot(buzzSound);
  if (eng::ParticleSystem* p = wrongEffect.get()) {
    p->transform().set_position(pos);
    p->play();
  }
  if (o) eng::world().destroy(o);
}

void JumpCollecting_GameManager::EndGameUsingEndingStar() {
  // A call before the goal is reached does nothing, so the star cannot cut the round short.
  if (finishedCollecting) StartEnd();
}

void JumpCollecting_GameManager::StartEnd() {
  if (ended_) return;
  // Set before the routine starts, so a second request during the 0.25 s wait returns above.
  ended_ = true;
  start_routine(GameEndEvents());
}

eng::Routine JumpCollecting_GameManager::GameEndEvents() {
  // Prevents new jumps but does not cut off a running one: Jump never reads the flag, so the
  // character finishes its flight and lands.
  preventInput = true;
  co_await eng::Seconds{0.25};
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = !hideMonsterInEndScreen});
}
