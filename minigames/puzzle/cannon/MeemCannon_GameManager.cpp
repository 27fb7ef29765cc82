/*
 * Runs the cannon game as timed routines: an opening, a dealing of the letters, and one firing
 * sequence per lifted finger. The static shootingInProgress is the gate between them. It starts
 * closed, the opening clears it, update closes it before starting a shot, and a shot that does not
 * win clears it at its end, so two shots never overlap. ChangeLetterPosition leaves the right
 * place in correctIndex, and update compares the meter's choice with it at the lift, so the answer
 * is settled before the monster flies. The meter reads the same gate and stays still while it is
 * closed.
 */
#include "minigames/puzzle/cannon/MeemCannon_GameManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"
#include "minigames/puzzle/cannon/MeemCannon_Parts.h"

namespace {
// Handed to the launcher as the flight time in seconds. CannonFiringEvents waits 0.5 + 2 s between
// launch and verdict, so a longer flight must stay below 2.5 s or the monster is judged and put
// back in mid-air.
constexpr float kFlightTime = 1.0f;

void PlaceAndPlay(eng::ClipAnimation* letter, eng::Vec2 at) {
  if (!letter) return;
  letter->transform().set_position({at.x, at.y, 0.0f});
  letter->play();
}
}  // namespace

void MeemCannon_GameManager::describe(eng::FieldBinder& b) {
  b.field("correctTargetToWin", correctTargetToWin);
  b.field("availableTargetsPosition", availableTargetsPosition);
  b.field("letterPositionsPreset", letterPositionsPreset);
  b.field("correctLetterAnimation", correctLetterAnimation);
  b.field("otherLettersAnimation", otherLettersAnimation);
  b.field("spriteAnimation", spriteAnimation);
  b.field("cannonShootAnimation", cannonShootAnimation);
  b.field("fuseSFX", fuseSFX);
  b.field("cannonShoot", cannonShoot);
  b.field("correctLetterSFX", correctLetterSFX);
  b.field("wrongBuzz", wrongBuzz);
  b.field("tutorialAudio", tutorialAudio);
  b.field("cannonShootEffect", cannonShootEffect);
  b.field("bombFuse", bombFuse);
}

// Messages are compared by their whole text, so one with a number in it is logged once per number:
// a missing target point 1 and a missing target point 2 give two warnings.
void MeemCannon_GameManager::ReportOnce(const std::string& what) {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  eng::log_warning("MeemCannon_GameManager: " + what, path());
}

void MeemCannon_GameManager::on_first_frame() {
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  MinigameHost().EnableChest(eng::Camera::main(), 100, 10);
  gameEnded = false;
  // Closed before the search below, so the early return leaves update and the meter idle.
  shootingInProgress = true;
  if (eng::Object* fuse = bombFuse.get()) fuse->set_active(false);
  powerMeter = eng::Handle<MeemCannon_PowerMeterController>(eng::world().find_first<MeemCannon_PowerMeterController>());
  cannonController = eng::Handle<Sandbox_MonsterTrajectory>(eng::world().find_first<Sandbox_MonsterTrajectory>());
  cameraController = eng::Handle<MeemCannon_CameraController>(eng::world().find_first<MeemCannon_CameraController>());
  if (!powerMeter.get()) eng::log_error("PowerMeter script not found!", path());
  if (!cannonController.get()) eng::log_error("MonsterTrajectory script not found!", path());
  if (!cameraController.get()) eng::log_error("cameraController script not found!", path());
  // The game cannot be played without all three: it stays inert, input closed.
  if (!powerMeter.get() || !cannonController.get() || !cameraController.get()) return;
  start_routine(GameStartEvents());
}

void MeemCannon_GameManager::on_disable() { skip_.leave(); }

void MeemCannon_GameManager::MoveCamera(bool toPreset2, float duration) {
  MeemCannon_CameraController* c = cameraController.get();
  if (!c) return;
  c->TransitionCameraToPreset(toPreset2 ? c->preset2 : c->defaultPreset, duration);
}

void MeemCannon_GameManager::PlayOnce(const std::shared_ptr<eng::AudioClip>& clip) {
  if (!clip) return;
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->play_one_shot(clip);
}

eng::Routine MeemCannon_GameManager::GameStartEvents() {
  MoveCamera(true, 0.5f);
  co_await eng::Seconds{0.6};
  // Started without being awaited: the letters are dealt during the 2 s wait that follows. Each
  // wrong letter takes 0.1 s, so two of them are down after 0.2 s.
  start_routine(ChangeLetterPosition());
  co_await eng::Seconds{2};
  MoveCamera(false, 0.5f);
  if (!MinigameHost().IsFirstRun(ActiveLetter::meem)) {
    shootingInProgress = false;
    co_return;
  }
  kits::Opening opening{.speak = {.letter = ActiveLetter::meem, .clip = tutorialAudio, .play = kits::Instruction::Play::OneShot},
                        .extraWait = 0.65,
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  if (skip_.signal().raised()) co_await eng::EndOfFrame{};
  shootingInProgress = false;
}

eng::Routine MeemCannon_GameManager::ChangeLetterPosition() {
  const int places = static_cast<int>(letterPositionsPreset.size());
  if (places == 0) {
    ReportOnce("no letter places; the letters stay where they are");
    co_return;
  }
  // The place number doubles as the barrel number, because update compares it with the meter's
  // target. TargetOfFill gives only 0, 1 or 2, so a letter at a place beyond 2 could not be hit,
  // and the order of the places must match that of the target points.
  correctIndex = eng::random().range_int(0, places);
  PlaceAndPlay(correctLetterAnimation.get(), letterPositionsPreset[static_cast<size_t>(correctIndex)]);
  // Places are drawn without repeats by removing each one used. With three places and meem at 1,
  // free holds 0 and 2; a pick of 1 takes place 2 and leaves only 0 for the next letter. An empty
  // handle in the list still uses up a place.
  std::vector<int> free;
  for (int k = 0; k < places; ++k)
    if (k != correctIndex) free.push_back(k);
  for (const auto& h : otherLettersAnimation) {
    co_await eng::Seconds{0.1};
    if (free.empty()) {
      ReportOnce("more wrong letters than free places; the rest stay where they are");
      co_return;
    }
    const size_t pick = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(free.size())));
    const int place = free[pick];
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
    PlaceAndPlay(h.get(), letterPositionsPreset[static_cast<size_t>(place)]);
  }
}

void MeemCannon_GameManager::update() {
  if (shootingInProgress || !eng::Input::get().released()) return;
  // Closed here and not in the routine, so no later lift can start a second shot while this one
  // runs.
  shootingInProgress = true;
  MeemCannon_PowerMeterController* meter = powerMeter.get();
  // The fill has to be read at the lift, as the next press sets it to 0. A tap let go within the
  // meter's 0.25 s delay still has a fill of 0 and fires at barrel 0, as does a missing meter.
  const int target = MeemCannon_PowerMeterController::TargetOfFill(meter ? meter->Fill() : 0.0f);
  const bool correct = target == correctIndex;
  if (correct) targetsHit += 1;
  start_routine(CannonFiringEvents(target, correct));
}

eng::Routine MeemCannon_GameManager::CannonFiringEvents(int indx, bool correct) {
  if (eng::Object* fuse = bombFuse.get()) fuse->set_active(true);
  PlayOnce(fuseSFX);
  if (MeemCannon_PowerMeterController* meter = powerMeter.get()) meter->Reset();
  MoveCamera(false, 0.5f);
  co_await eng::Seconds{0.75};
  if (eng::Object* fuse = bombFuse.get()) fuse->set_active(false);
  co_await eng::Seconds{0.25};
  if (eng::ClipAnimation* a = cannonShootAnimation.get()) a->play();
  if (eng::ParticleSystem* fx = cannonShootEffect.get()) fx->play();
  PlayOnce(cannonShoot);
  if (Sandbox_MonsterTrajectory* launcher = cannonController.get()) {
    // A target without a point only skips the launch. The rest of the sequence still runs, and the
    // shot is judged by the correct flag as usual.
    if (indx < static_cast<int>(availableTargetsPosition.size()))
      launcher->FireWeaponAtTarget(availableTargetsPosition[static_cast<size_t>(indx)], kFlightTime);
    else
      ReportOnce("no target point " + std::to_string(indx) + "; the monster stays in the cannon");
  }
  if (eng::ClipAnimation* spin = spriteAnimation.get()) spin->play();
  co_await eng::Seconds{0.5};
  MoveCamera(true, 0.5f);
  co_await eng::Seconds{2};
  // Looked up afresh from the handle, since 2.5 s have passed in waits and the earlier pointer may
  // no longer be valid.
  Sandbox_MonsterTrajectory* launcher = cannonController.get();
  if (correct) {
    PlayOnce(correctLetterSFX);
    eng::Object* monster = launcher ? launcher->projectile.get() : nullptr;
    // The trail starts at the monster's present position, so this must come before
    // ResetProjectilePosition moves it.
    if (monster) MinigameHost().CollectToChest(monster->transform().position().xy(), 1.5f);
  } else {
    PlayOnce(wrongBuzz);
    MinigameHost().OnIncorrect(1);
  }
  if (launcher) launcher->ResetProjectilePosition();
  // update has already counted this shot, so with correctTargetToWin at 1 the first right shot
  // skips this branch and wins.
  if (targetsHit < correctTargetToWin) {
    // After a wrong shot the letters keep their places and correctIndex stays valid. After a right
    // one they are dealt again within the 2 s wait, before the input opens.
    if (correct) start_routine(ChangeLetterPosition());
    co_await eng::Seconds{2};
    MoveCamera(false, 0.5f);
    // Barrels must be re-armed before the next shot: one still marked as played would neither play
    // its animation nor stop the monster's spin.
    for (MeemCannon_Barrel* barrel : eng::world().find_all<MeemCannon_Barrel>()) barrel->Reset();
    shootingInProgress = false;
    co_return;
  }
  MoveCamera(false, 0.5f);
  // shootingInProgress is left set on this path, so no further lift fires after the win.
  gameEnded = true;
  end_.End({.playEndingSfx = true, .playSpeedEnding = true});
}

// Called by a barrel when the monster first enters it. The rotation is set back as well, so the
// monster does not keep the angle the spin had reached.
void MeemCannon_GameManager::StopSpinAnimation() {
  eng::ClipAnimation* spin = spriteAnimation.get();
  if (!spin) return;
  spin->stop();
  spin->transform().set_local_rotation(eng::Quat::identity());
}

// Silences the manager's own source, which PlayOnce also uses, then raises the signal that the
// opening was given. GameStartEvents checks the same signal afterwards to choose its extra wait.
void MeemCannon_GameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->stop();
  skip_.raise();
}
