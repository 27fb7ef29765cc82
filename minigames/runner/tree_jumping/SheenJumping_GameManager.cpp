/*
 * Turns swipes into timed jumps up the tree, scores what each landing picks up and keeps the
 * camera on its target. SwipeInput calls the manager on its own object; Jump accepts or refuses
 * the request, fixes the curve and sets triggerJump, and update then plays the jump out frame by
 * frame until it clears that flag. Scoring enters through itemPickedUp, whose sounds and effects
 * wait in routines until the flight time has passed. The static flags finishedCollecting and
 * gameEnded mark the two stages of the ending.
 */
#include "minigames/runner/tree_jumping/SheenJumping_GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/swipe/Swipe.h"
#include "minigames/runner/tree_jumping/SheenJumping_PlatformSpawner.h"

// ---- the manager ----

void SheenJumping_GameManager::describe(eng::FieldBinder& b) {
  b.field("correctItemsToPickup", correctItemsToPickup);
  b.field("totalJumpDuration", totalJumpDuration);
  b.field("idleAnim", idleAnim);
  b.field("jumpAnimation", jumpAnimation);
  b.field("wrongItemBurst", wrongItemBurst);
  b.field("popParticleEffect", popParticleEffect);
  b.field("jumpSoundClip", jumpSoundClip);
  b.field("wrongSFX", wrongSFX);
  b.field("bubblePopSfx", bubblePopSfx);
  b.field("tutorialAudio", tutorialAudio);
  b.field("countTest", countTest);
}

void SheenJumping_GameManager::reflect(eng::ClassBuilder<SheenJumping_GameManager>& b) {
  b.method("JumpRight", &SheenJumping_GameManager::JumpRight)
      .method("JumpLeft", &SheenJumping_GameManager::JumpLeft)
      .method("jumpUp", &SheenJumping_GameManager::jumpUp)
      .method("spawnNextPlatform", &SheenJumping_GameManager::spawnNextPlatform)
      .method("PlayWrongSoundClip", &SheenJumping_GameManager::PlayWrongSoundClip)
      .method("loadNextScene", &SheenJumping_GameManager::loadNextScene);
}

// The flags are static and outlive a scene, so a replay must clear them here. The three fractions
// add up to 1: a totalJumpDuration of 1.6 gives 0.2 s take-off, 0.9 s flight and 0.5 s landing.
void SheenJumping_GameManager::on_create() {
  gameEnded = false;
  finishedCollecting = false;
  playerSide = true;
  animStartJumpDuration = 0.125f * totalJumpDuration;
  jumpDuration = 0.5625f * totalJumpDuration;
  animEndJumpDuration = 0.3125f * totalJumpDuration;
  JumpDurationGlobal = jumpDuration;
  platformSpawner = eng::Handle<SheenJumping_PlatformSpawner>(eng::world().find_first<SheenJumping_PlatformSpawner>());
  _audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void SheenJumping_GameManager::on_first_frame() {
  skip_.join(this, [this] { OnTutorialSkipped(); });
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  if (g.IsFirstRun(ActiveLetter::sheen)) start_routine(Instruction());
}

void SheenJumping_GameManager::on_disable() { skip_.leave(); }

// Holding preventInput only refuses new jumps, because update doesn't look at it. The skip signal
// passed in is the one OnTutorialSkipped raises, which lets the wait end early and input open
// again.
eng::Routine SheenJumping_GameManager::Instruction() {
  preventInput = true;
  kits::Opening opening{.speak = {.letter = ActiveLetter::sheen,
                                  .clip = tutorialAudio,
                                  .play = kits::Instruction::Play::OneShotUnlessSkipped,
                                  .silentTalk = 0.5f},
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  preventInput = false;
}

// Stopping the source silences the instruction; raising the signal is what releases the waiting
// routine.
void SheenJumping_GameManager::OnTutorialSkipped() {
  if (eng::AudioSource* a = _audioSource.get()) a->stop();
  skip_.raise();
}

void SheenJumping_GameManager::OneShot(const std::shared_ptr<eng::AudioClip>& clip) {
  if (eng::AudioSource* a = _audioSource.get(); a && clip) a->play_one_shot(clip);
}

void SheenJumping_GameManager::PlaySoundClip(const std::shared_ptr<eng::AudioClip>& clip, float delay) {
  if (delay <= 0) OneShot(clip);
  else start_routine(PlayLater(clip, delay));
}

// The clip is taken by value: the routine outlives the call that started it, and a reference could
// dangle by the time the wait ends.
eng::Routine SheenJumping_GameManager::PlayLater(std::shared_ptr<eng::AudioClip> clip, float delay) {
  co_await eng::RealSeconds{delay};
  OneShot(clip);
}

// Quadratic curve whose weights add up to 1. With heights 0, 6 and 4, t = 0.5 gives 0 + 3 + 1 = 4,
// already the landing height, so the character rises above the branch and comes down on it.
eng::Vec2 SheenJumping_GameManager::Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t) {
  const float u = 1 - t;
  return s * (u * u) + p * (2 * u * t) + e * (t * t);
}

// playerSide changes only when a jump is accepted, so a refused swipe to the other side doesn't
// turn the next upward one. It starts true, which makes a first upward swipe go right.
void SheenJumping_GameManager::jumpUp() {
  if (preventInput) return;
  if (playerSide) JumpRight();
  else JumpLeft();
}

void SheenJumping_GameManager::Jump(bool right) {
  SheenJumping_PlatformSpawner* tree = platformSpawner.get();
  // A refused request is dropped, not queued: a swipe during a jump has no later effect.
  if (preventInput || triggerJump || !tree || tree->endScreenShown) return;
  // Availability is asked first because fetching the branch below uses it up and scores its item;
  // NextPlatform follows only once the landing point has been read.
  if (right ? !tree->rightPlatformAvailable() : !tree->leftPlatformAvailable()) return;
  animStartTime = eng::Time::now();
  startPos = transform().position().xy();
  endPos = (right ? tree->getRightPlatform() : tree->getLeftPlatform()).landingPosition;
  midPos = endPos + eng::Vec2{0, right ? 2.0f : 3.0f};
  triggerJump = true;
  playerSide = right;
  tree->NextPlatform();
}

void SheenJumping_GameManager::spawnNextPlatform() {
  if (SheenJumping_PlatformSpawner* tree = platformSpawner.get()) tree->NextPlatform();
}

void SheenJumping_GameManager::update() {
#ifndef NDEBUG
  // Debug stepping sits before the triggerJump test, so it works while no jump runs. Each press
  // shows frame countTest, then moves it on by one.
  if (eng::Input::get().key_down("space")) {
    if (eng::Object* o = idleAnim.get()) o->set_active(false);
    if (eng::Object* o = jumpAnimation.get()) {
      o->set_active(true);
      if (auto* clip = o->get_component<eng::VectorAnimationPlayer>()) clip->set_frame(static_cast<int>(countTest));
    }
    ++countTest;
  }
#endif
  if (!triggerJump) return;
  if (eng::Object* o = idleAnim.get()) o->set_active(false);
  eng::Object* jumping = jumpAnimation.get();
  if (jumping) jumping->set_active(true);
  const float now = eng::Time::now();
  const float e = now - animStartTime;
  const float A = animStartJumpDuration, J = jumpDuration, L = animEndJumpDuration;
  // Dragging startTime along keeps u at 0 during take-off, so the character stays at startPos
  // while the clip already plays. The flight is then timed from the last take-off frame.
  if (e < A) startTime = now;
  if (e < A + J) {
    // update passes here on every frame of take-off and flight; the flag keeps the sound to one
    // per jump.
    if (!playedJumpSound) {
      playedJumpSound = true;
      PlaySoundClip(jumpSoundClip, 0.2f);
    }
    const float u = J > 0 ? (now - startTime) / J : 1.0f;
    // Smoothing twice softens both ends of the flight: u = 0.25 becomes about 0.156 and then about
    // 0.066, while 0.5 stays 0.5.
    const float s = eng::smooth_step(0, 1, eng::smooth_step(0, 1, u));
    const eng::Vec2 at = Bezier2(startPos, midPos, endPos, s);
    transform().set_position({at.x, at.y, transform().position().z});
  }
  const float total = A + J + L;
  const float p = total > 0 ? e / total : 1.0f;
  if (auto* clip = jumping ? jumping->get_component<eng::VectorAnimationPlayer>() : nullptr)
    clip->set_frame(std::max(1, eng::round_to_int(p * static_cast<float>(clip->frame_count()))));
  // p spans all three phases, so the landing still blocks input. With a total of 1.6 s the flight
  // is over at 1.1 s, but a new jump is accepted only from 1.6 s.
  if (p >= 1) {
    triggerJump = false;
    playedJumpSound = false;
  }
}

// Scores one item and, past the target, looks for the star. The delays count from this call, so
// sound and effect don't come at once. With a target of 3, the third correct letter sets
// finishedCollecting and the same call goes on to the star test, which an ordinary letter doesn't
// pass.
void SheenJumping_GameManager::itemPickedUp(bool correct, eng::Vec2 itemPos, bool starItem) {
  PlaySoundClip(bubblePopSfx, jumpDuration);
  if (popParticleEffect.get()) start_routine(PopLater(itemPos, jumpDuration));
  if (correct) {
    if (collectedItems_ < correctItemsToPickup) ++collectedItems_;
    if (collectedItems_ >= correctItemsToPickup && !finishedCollecting) {
      if (SheenJumping_PlatformSpawner* tree = platformSpawner.get()) tree->HideOldItems();
      finishedCollecting = true;
      eng::log_info("Collect a star to finish");
    }
  } else {
    MinigameHost().OnIncorrect(1);
  }
  if (!finishedCollecting) {
    if (!correct)
      if (eng::Object* tmpl = wrongItemBurst.get()) {
        eng::Object* burst = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({itemPos.x, itemPos.y, 15}));
        burst->set_active(true);
        // The 5 s run from now, not from the burst's start: with a flight of 0.9 s, 4.1 s remain
        // for it to play.
        eng::world().destroy(burst, 5.0f);
        start_routine(BurstLater(eng::Handle<eng::Object>(burst), jumpDuration));
      }
    // Leaving here means a star can't end the game before the target is reached.
    return;
  }
  if (starItem && !gameEnded) {
    gameEnded = true;
    eng::log_info("Game Ended");
    if (SheenJumping_PlatformSpawner* tree = platformSpawner.get()) tree->conifgureGameEnding();
  }
}

// The effect is one shared system moved to the item, not a copy; its own z is kept so its depth
// doesn't change. The handle is read after the wait, since the system may be gone by then.
eng::Routine SheenJumping_GameManager::PopLater(eng::Vec2 at, float delay) {
  co_await eng::Seconds{delay};
  if (eng::ParticleSystem* ps = popParticleEffect.get()) {
    const float z = ps->transform().position().z;
    ps->transform().set_position({at.x, at.y, z});
    ps->play();
  }
}

eng::Routine SheenJumping_GameManager::BurstLater(eng::Handle<eng::Object> burst, float delay) {
  co_await eng::Seconds{delay};
  if (eng::Object* b = burst.get())
    if (auto* ps = b->get_component_in_children<eng::ParticleSystem>()) ps->play();
}

void SheenJumping_GameManager::loadNextScene() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true});
}

// ---- swipes ----

SheenJumping_GameManager* SwipeInput::Manager() const { return object()->get_component<SheenJumping_GameManager>(); }

void SwipeInput::Swipe() {
  if (!kits::TrackSwipe({firstPressPos, secondPressPos, currentSwipe, measure}, false, true)) return;
  const kits::SwipeAxis axis = kits::AxisSwipe(currentSwipe, threshHold);
  // Clearing measure ends the judging of this press, so a long drag gives one jump. Below the
  // threshold it stays set and the next frame judges again.
  if (axis != kits::SwipeAxis::None) measure = false;
  if (axis == kits::SwipeAxis::Up) UpSwipe();
  else if (axis == kits::SwipeAxis::Left) LeftSwipe();
  else if (axis == kits::SwipeAxis::Right) RightSwipe();
}

void SwipeInput::RightSwipe() {
  if (SheenJumping_GameManager* m = Manager()) m->JumpRight();
}
void SwipeInput::LeftSwipe() {
  if (SheenJumping_GameManager* m = Manager()) m->JumpLeft();
}
void SwipeInput::UpSwipe() {
  if (SheenJumping_GameManager* m = Manager()) m->jumpUp();
}

// ---- the camera ----

void SheenJumping_CameraController::describe(eng::FieldBinder& b) {
  b.field("target", target);
  b.field("followSpeed", followSpeed);
  b.field("keepCenter", keepCenter);
  b.field("offSet", offSet);
}

// Moves a fixed share of the remaining gap each frame, so the camera slows as it nears: at a blend
// of 0.1 a gap of 2 closes by 0.2, then by 0.18. Without a target it stays put.
void SheenJumping_CameraController::update() {
  const eng::Transform* t = target.get();
  if (!t) return;
  const eng::Vec3 own = transform().position();
  const eng::Vec3 p = eng::lerp(own, t->position() + offSet, eng::Time::kStep * followSpeed);
  // With keepCenter, offSet.x is the camera's x itself, not a distance from the target.
  transform().set_position({keepCenter ? offSet.x : p.x, p.y, own.z});
}
