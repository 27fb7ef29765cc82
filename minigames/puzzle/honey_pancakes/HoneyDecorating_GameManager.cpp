/*
 * Three components pass a round along. The spoon spawns drops, a drop that hits a pancake is
 * counted in Landed, and a pancake full at its last stage calls RoundSucceeded. A right one raises
 * pancakesCount, which the belt's update compares with prevPancakesCount to start the accept
 * scene; a wrong one starts the reject scene directly. Both scenes run in MonsterRoutine, and
 * AnimationsEnded then frees belt and spoon. The components share static members, so values from
 * an earlier visit have to be reset on start.
 */
#include "minigames/puzzle/honey_pancakes/HoneyDecorating_GameManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/drip_belt/DripBelt.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"

// ---- the game manager ----

void HoneyDecorating_GameManager::describe(eng::FieldBinder& b) {
  b.field("honeySpoon", honeySpoon);
  b.field("honeyDropPrefab", honeyDropPrefab);
  b.field("liquidPool", liquidPool);
  b.field("honeyDropOffset", honeyDropOffset);
  b.field("initialDropForce", initialDropForce);
  b.field("particleToHive", particleToHive);
  b.field("correctLetterSFX", correctLetterSFX);
  b.field("wrongSFX", wrongSFX);
  b.field("tutorialAudio", tutorialAudio);
}

void HoneyDecorating_GameManager::reflect(eng::ClassBuilder<HoneyDecorating_GameManager>& b) {
  b.method("StartMovingHoneySpoon", &HoneyDecorating_GameManager::StartMovingHoneySpoon)
      .method("StopMovinghoney", &HoneyDecorating_GameManager::StopMovinghoney)
      .method("DropHoney", &HoneyDecorating_GameManager::DropHoney)
      .method("PlayParticleEffect", &HoneyDecorating_GameManager::PlayParticleEffect)
      .method("Instance_OnTutorialSkipped", &HoneyDecorating_GameManager::Instance_OnTutorialSkipped);
}

eng::AudioSource* HoneyDecorating_GameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

void HoneyDecorating_GameManager::on_first_frame() {
  // Both are static and outlive the scene. A count of 6 left from a finished run would be above
  // the new belt's prevPancakesCount of 1 and set off the accept scene at once.
  gameStarted = false;
  pancakesCount = 1;
  if (eng::Transform* s = honeySpoon.get()) honeyAnimator = eng::Handle<eng::Animator>(s->object()->get_component<eng::Animator>());
  pancakesManager = eng::Handle<HoneyDecorating_PancakeManager>(eng::world().find_first<HoneyDecorating_PancakeManager>());
  // The field starts false and DropHoney refuses while it is false, so without this line no honey
  // would fall.
  finishedSqueezing = true;
  if (eng::Transform* p = particleToHive.get()) particleStartPos = p->position().xy();
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 150, 10);
  // The batch is spawned before gameStarted is set, so it already exists during the instructions
  // while the belt waits.
  if (HoneyDecorating_PancakeManager* pm = pancakesManager.get()) pm->SpawnNewBatchOfPancakes(1);
  // Joined before ShowInstructions starts, because the opening there listens to this
  // subscription's signal.
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });

  if (g.IsFirstRun(ActiveLetter::aeen)) start_routine(ShowInstructions());
  else gameStarted = true;
}

void HoneyDecorating_GameManager::on_disable() { skip_.leave(); }

eng::Routine HoneyDecorating_GameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = ActiveLetter::aeen, .clip = tutorialAudio}, .extraWait = 0.65, .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // Opens the belt's update, which returns early until this is true.
  gameStarted = true;
}

void HoneyDecorating_GameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

void HoneyDecorating_GameManager::StartMovingHoneySpoon() {
  // Two flags, because the end of the game clears only the dripping one and the spoon may go on
  // following the pointer.
  isMovingHoneySpoon = true;
  droppingHoney = true;
}

void HoneyDecorating_GameManager::StopMovinghoney() {
  isMovingHoneySpoon = false;
  droppingHoney = false;
}

void HoneyDecorating_GameManager::update() {
  if (isMovingHoneySpoon) drip_belt::FollowPointer(honeySpoon.get());
  if (droppingHoney && eng::Time::now() - timeStartedSqueezing > 0.1f) {
    // Stamped before the call, so an attempt that DropHoney refuses also uses up its 0.1 s.
    timeStartedSqueezing = eng::Time::now();
    DropHoney();
  }
}

void HoneyDecorating_GameManager::DropHoney() {
  if (!finishedSqueezing || HoneyDecorating_PancakeManager::stopSqueezingLemon || endStarted) return;
  eng::Transform* spoon = honeySpoon.get();
  if (!spoon) return;
  // Works as a latch for one drop: closed here, opened again at the end of DropRoutine.
  finishedSqueezing = false;
  if (eng::Animator* a = honeyAnimator.get()) a->set_trigger("Squeeze");
  // The spoon's position is taken now, so the drop falls from where the squeeze began even if the
  // spoon moves during the delay.
  start_routine(DropRoutine(spoon->position().xy(), 0.1f));
}

eng::Routine HoneyDecorating_GameManager::DropRoutine(eng::Vec2 at, float delay) {
  co_await eng::RealSeconds{delay};
  if (honeyDropPrefab) drip_belt::SpawnDrop(*honeyDropPrefab, liquidPool.get(), at + honeyDropOffset, initialDropForce);
  // Reached with or without a prefab, so a missing one does not lock the spoon.
  finishedSqueezing = true;
}

void HoneyDecorating_GameManager::PlayPickupSound(bool correct) {
  const auto& c = correct ? correctLetterSFX : wrongSFX;
  if (eng::AudioSource* a = Audio(); a && c) a->play_one_shot(c);
}

void HoneyDecorating_GameManager::PlayParticleEffect() {
  MinigameHost().CollectToChest(particleStartPos, 2);
}

void HoneyDecorating_GameManager::RoundSucceeded(bool correct) {
  if (correct) {
    eng::log_info("Round Succeeded");
    pancakesCount += 1;
  } else {
    // The count stays as it was, so the belt's update will not notice this pancake; the reject
    // scene has to be started from here.
    if (HoneyDecorating_PancakeManager* pm = pancakesManager.get()) pm->PlayWrongCupEvents();
    MinigameHost().OnIncorrect(1);
  }
  // The count starts at 1, so five right pancakes bring it to 6. endStarted also makes DropHoney
  // refuse, so pressing the spoon again after this drips nothing.
  if (pancakesCount > 5 && !endStarted) {
    endStarted = true;
    droppingHoney = false;
    start_routine(EndRoutine());
  }
}

eng::Routine HoneyDecorating_GameManager::EndRoutine() {
  // gameStarted stays true during the wait, so the belt can still bring the last pancake to the
  // monster; clearing it afterwards freezes the belt.
  co_await eng::Seconds{3.5};
  gameStarted = false;
  end_.End({.playEndingSfx = true, .playSpeedEnding = true});
}

// ---- the belt and the monster ----

void HoneyDecorating_PancakeManager::describe(eng::FieldBinder& b) {
  b.field("pancakePrefab", pancakePrefab);
  b.field("correctLetterSprites", correctLetterSprites);
  b.field("wrongLetterSprites", wrongLetterSprites);
  b.field("conveyorRollersReference", conveyorRollersReference);
  b.field("pancakesContainerPrefab", pancakesContainerPrefab);
  b.field("monsterAcceptAnimation", monsterAcceptAnimation);
  b.field("monsterRejectAnimation", monsterRejectAnimation);
  b.field("eatingGulpSfx", eatingGulpSfx);
  b.field("tongueSlurpSfx", tongueSlurpSfx);
  b.field("buzzSoundSfx", buzzSoundSfx);
  b.field("conveyorSpeed", conveyorSpeed);
}

void HoneyDecorating_PancakeManager::on_create() {
  // Static, so leaving the game during a monster scene would otherwise keep the spoon blocked on
  // the next visit.
  stopSqueezingLemon = false;
  if (eng::VectorAnimationPlayer* a = monsterAcceptAnimation.get()) {
    a->set_frame(1);
    a->object()->set_active(false);
  }
  gameManager = eng::Handle<HoneyDecorating_GameManager>(eng::world().find_first<HoneyDecorating_GameManager>());
}

void HoneyDecorating_PancakeManager::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>(); a && c) a->play_one_shot(c);
}

void HoneyDecorating_PancakeManager::Place(eng::Transform* slot, bool right) {
  if (!slot || !pancakePrefab) return;
  eng::Object* p = eng::world().instantiate(*pancakePrefab, eng::InstantiateOptions::under(slot));
  if (!p) return;
  p->transform().set_local_position({0, 0, 0});
  HoneyDecorate_Pancake* pc = p->get_component<HoneyDecorate_Pancake>();
  const auto& pool = right ? correctLetterSprites : wrongLetterSprites;
  if (pc && !pool.empty())
    pc->SetLetterSprite(pool[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(pool.size())))]);
  if (right) {
    if (pc) pc->correctPancake = true;
    // Kept in two places because Landed later points the static handle at whichever pancake was
    // finished, while batchRight_ stays with this batch as the fallback in Steering.
    currentCorrectPancake = eng::Handle<eng::Transform>(&p->transform());
    batchRight_ = currentCorrectPancake;
  }
}

void HoneyDecorating_PancakeManager::SpawnNewBatchOfPancakes(int n) {
  // Re-arms the one-time steps of update and MonsterRoutine for the new batch: the accept scene,
  // the clock restart and the next replacement.
  requestedAnimations = false;
  playedMonsterAnimation = false;
  handledOldContainer = false;
  if (spawnedFirstContainer)
    if (eng::Object* old = containerToBeDeleted.get())
      for (HoneyDecorate_Pancake* p : old->get_components_in_children<HoneyDecorate_Pancake>(true)) p->finalised = true;
  if (!pancakesContainerPrefab) return;
  eng::Object* box = eng::world().instantiate(*pancakesContainerPrefab, eng::InstantiateOptions::under(&transform(), true));
  if (!box) return;
  upComingContainer = eng::Handle<eng::Object>(box);
  // FillBatch hands a slot and a right-or-wrong flag to Place, which creates the pancake and, for
  // the right one, moves the steering handle to it.
  drip_belt::FillBatch(*box, n, [this](eng::Transform* slot, bool right) { Place(slot, right); }, "Pancake");
}

// A pancake finished by Landed comes before the batch's right one, so a wrong pancake is also
// carried to the monster.
eng::Transform* HoneyDecorating_PancakeManager::Steering() const {
  if (eng::Transform* t = currentCorrectPancake.get()) return t;
  return batchRight_.get();
}

void HoneyDecorating_PancakeManager::update() {
  if (!HoneyDecorating_GameManager::gameStarted) return;
  const float dt = eng::Time::dt();
#ifndef NDEBUG
  if (eng::Input::get().key_down("space")) centerPancakes = !centerPancakes;
#endif
  drip_belt::TurnRollers(conveyorRollersReference, conveyorSpeed);
  auto slide = [&](eng::Object* o) { drip_belt::Slide(o, conveyorSpeed); };
  // The old batch slides for 2.3 s after its replacement and is destroyed at 2.5 s, so it stops
  // moving shortly before it goes.
  if (spawnedFirstContainer && eng::Time::now() - deleteRequestTime < 2.3f) slide(containerToBeDeleted.get());
  slide(upComingContainer.get());
  eng::Transform* steer = Steering();
  if (!steer) {
    conveyorSpeed = 0;  // nothing to steer by: the belt stands
    return;
  }
  const float x = steer->position().x;
  if (centerPancakes) {
    stopSqueezingLemon = true;
    // Slows down as the pancake nears -7.5: x -2.5 gives 5, capped to 1, and x -7.25 gives 0.25.
    // Past the mark the factor turns negative and the belt runs back. MonsterRoutine waits for
    // this slowdown.
    conveyorSpeed = eng::clamp(x + 7.5f, -1.0f, 1.0f);
  } else if (prevPancakesCount < HoneyDecorating_GameManager::pancakesCount) {
    // Limits the accept scene to one per batch. When AnimationsEnded clears centerPancakes, update
    // comes back to this branch and only speeds up.
    if (!requestedAnimations) {
      requestedAnimations = true;
      PlayAnimations(false);
      centerPancakes = true;
    }
    // Eases out of the stop: from 0 with dt 0.02 the first frame gives 0.04.
    conveyorSpeed = eng::clamp01(eng::lerp(conveyorSpeed, 1.0f, 2 * dt));
  } else {
    // At x 30 the factor is 0.5. At x 3 it would be 0.05 and is raised to 0.08, so a pancake
    // nobody fills still creeps on and leaves.
    conveyorSpeed = eng::clamp(x / 60, 0.08f, 1.3f);
  }
  if (x < -18 && !handledOldContainer) {
    handledOldContainer = true;
    // Must come before the spawn, which overwrites upComingContainer. The spawn also moves
    // steering to the new right pancake, so x is no longer past the limit on the next frame.
    containerToBeDeleted = upComingContainer;
    spawnedFirstContainer = true;  // before the spawn, so the first batch's pancakes are finalised too
    SpawnNewBatchOfPancakes(HoneyDecorating_GameManager::pancakesCount);
    deleteRequestTime = eng::Time::now();
    if (eng::Object* old = containerToBeDeleted.get()) eng::world().destroy(old, 2.5f);
    // Levels the counts, so the next batch comes in at approach speed. After a missed or wrong
    // pancake they were already equal, and the new batch has the same size.
    prevPancakesCount = HoneyDecorating_GameManager::pancakesCount;
  }
}

void HoneyDecorating_PancakeManager::PlayWrongCupEvents() {
  PlayAnimations(true);
  centerPancakes = true;
}

void HoneyDecorating_PancakeManager::PlayAnimations(bool rejected) {
  // A provisional start time; MonsterRoutine sets it again when the belt has nearly stopped.
  aniamtionRequestTime = eng::Time::now();
  start_routine(MonsterRoutine(rejected));
}

void HoneyDecorating_PancakeManager::AnimationsEnded() {
  centerPancakes = false;
  stopSqueezingLemon = false;
}

eng::Routine HoneyDecorating_PancakeManager::MonsterRoutine(bool rejected) {
  eng::Handle<eng::VectorAnimationPlayer> clip = rejected ? monsterRejectAnimation : monsterAcceptAnimation;
  bool gulp = false, late = false;
  for (;;) {
    // Restarts the clock once the pancake has all but arrived. The player is shown only after
    // this, so its clip begins near frame 1.
    if (conveyorSpeed <= 0.01f && !playedMonsterAnimation) {
      playedMonsterAnimation = true;
      aniamtionRequestTime = eng::Time::now();
    }
    const float t = eng::Time::now() - aniamtionRequestTime;
    eng::VectorAnimationPlayer* player = clip.get();
    // Without a player or timeline the count is 1, f reaches 1 after 4 s, and the scene still ends
    // and frees the belt.
    const int frames = player && player->timeline() ? player->timeline()->frame_count : 1;
    // The whole timeline is spread over 4 s. With 200 frames, t = 1 gives f = 50, when the pancake
    // is already hidden and the gulp has played.
    const int f = static_cast<int>(t * 0.25f * static_cast<float>(frames));
    if (playedMonsterAnimation && player) {
      player->object()->set_active(true);
      player->set_frame(eng::clamp(f, 1, frames));
      if (f > 26)
        if (eng::Transform* p = currentCorrectPancake.get()) {
          // Switches the listed sprites off separately, because the pancake object is activated
          // again when the scene ends and they should stay hidden.
          if (HoneyDecorate_Pancake* pc = p->object()->get_component<HoneyDecorate_Pancake>()) pc->HidePancake();
          p->object()->set_active(false);
        }
    }
    // The test stays true on later frames, so the flag keeps the sound to one play; late does the
    // same below.
    if (f > 45 && !gulp) {
      gulp = true;
      PlayOnce(eatingGulpSfx);
    }
    if (f > 108 && !late) {
      late = true;
      if (rejected) {
        PlayOnce(buzzSoundSfx);
      } else {
        if (HoneyDecorating_GameManager* g = gameManager.get()) g->PlayPickupSound(true);
        PlayOnce(tongueSlurpSfx);
      }
    }
    // An accepted pancake may end the scene before the last frame. With 200 frames f passes 146 at
    // about 2.94 s, so the 3 s minimum decides; with 180 it is about 3.27 s.
    if (t > 3 && (f >= frames || (!rejected && f > 146))) {
      if (eng::Transform* p = currentCorrectPancake.get()) p->object()->set_active(true);
      if (player) {
        player->object()->set_active(false);
        // Rewound so that the next showing does not open on the last frame.
        player->set_frame(1);
      }
      if (!rejected)
        if (HoneyDecorating_GameManager* g = gameManager.get()) g->PlayParticleEffect();
      AnimationsEnded();
      // Cleared here as well as in the spawn, because another pancake of the same batch may still
      // be finished and need its own clock restart.
      playedMonsterAnimation = false;
      co_return;
    }
    co_await eng::NextFrame{};
  }
}

// ---- one pancake ----

void HoneyDecorate_Pancake::describe(eng::FieldBinder& b) {
  b.field("stageParticleCount", stageParticleCount);
  b.field("pancakeStagesSprite", pancakeStagesSprite);
  b.field("stagesSpriteRenderer", stagesSpriteRenderer);
  b.field("fadeIntoSpriteRenderer", fadeIntoSpriteRenderer);
  b.field("letterSprite", letterSprite);
  b.field("spritesToHide", spritesToHide);
  b.field("fluidSplatSfx", fluidSplatSfx);
  b.field("playEvery", playEvery);
}

void HoneyDecorate_Pancake::on_create() {
  // Set before the early return: with no sprites the limit is 0, so Landed goes straight to the
  // decision and AdvanceStage does not index an empty list.
  stagesLimit = static_cast<int>(pancakeStagesSprite.size());
  // Both targets keep the base sprite's tint; from here on only their alpha changes.
  if (eng::SpriteRenderer* base = stagesSpriteRenderer.get()) currentColor = fadeIntoColor = base->color;
  if (pancakeStagesSprite.empty()) {
    eng::log_error("Sprite Array Length should be at least 1", path());
    return;
  }
  if (eng::SpriteRenderer* o = fadeIntoSpriteRenderer.get()) o->sprite = pancakeStagesSprite[0];
}

void HoneyDecorate_Pancake::update() {
  // The overlay's share of the picture: 3 landings of 10 give it alpha 0.3 and the base 0.7. A
  // stage count of 0 counts as full and avoids a division by zero.
  const float k = stageParticleCount > 0 ? static_cast<float>(particlesLanded) / static_cast<float>(stageParticleCount) : 1;
  fadeIntoColor.a = k;
  currentColor.a = 1 - k;
  // Closes part of the gap each frame, 0.2 of it at dt 0.02, so the steps between landings look
  // smooth.
  const float blend = 10 * eng::Time::dt();
  if (eng::SpriteRenderer* o = fadeIntoSpriteRenderer.get()) o->color = eng::lerp(o->color, fadeIntoColor, blend);
  if (eng::SpriteRenderer* b = stagesSpriteRenderer.get()) b->color = eng::lerp(b->color, currentColor, blend);
}

void HoneyDecorate_Pancake::SetLetterSprite(std::shared_ptr<eng::Sprite> s) {
  if (eng::SpriteRenderer* r = letterSprite.get()) r->sprite = std::move(s);
}

void HoneyDecorate_Pancake::HidePancake() {
  for (const auto& h : spritesToHide)
    if (eng::Object* o = h.get()) o->set_active(false);
}

void HoneyDecorate_Pancake::on_collision_enter(const eng::Collision& other) {
  eng::RigidBody* rb = other.body;
  if (!rb) return;
  // Stopping the body and switching off its collider keep one drop from being counted again or
  // pushing other bodies while it waits to be destroyed.
  rb->set_body_type(eng::BodyType::Kinematic);
  rb->set_velocity({0, 0});
  if (other.collider) other.collider->set_enabled(false);
  eng::Object* o = rb->object();
  o->transform().set_parent(&transform(), true);  // our choice: the honey rides on the pancake
  o->set_tag("Untagged");
  if (eng::ClipAnimation* a = o->get_component<eng::ClipAnimation>()) a->play();
  eng::world().destroy(o, 1.2f);
  Landed();
}

void HoneyDecorate_Pancake::Landed() {
  particlesLanded += 1;
  // One splat, then playEvery silent landings. With playEvery 3, c runs 0, 1, 2, 3 and back to 0,
  // so landings 1, 5 and 9 are heard.
  if (c == 0) {
    if (eng::AudioSource* a = object()->get_component<eng::AudioSource>(); a && fluidSplatSfx) a->play_one_shot(fluidSplatSfx);
    c = 1;
  } else {
    c = c >= playEvery ? 0 : c + 1;
  }
  if (particlesLanded < stageParticleCount) return;
  // With three sprites and 10 landings a stage, the first two fills advance to stages 1 and 2 and
  // the third, at landing 30, decides the round.
  if (stage < stagesLimit - 1) {
    AdvanceStage();
  } else if (!finalised) {
    finalised = true;
    // Set before RoundSucceeded, so the belt centres on this pancake and MonsterRoutine hides this
    // one, right or wrong.
    HoneyDecorating_PancakeManager::currentCorrectPancake = eng::Handle<eng::Transform>(&transform());
    if (HoneyDecorating_GameManager* g = eng::world().find_first<HoneyDecorating_GameManager>()) g->RoundSucceeded(correctPancake);
  }
}

void HoneyDecorate_Pancake::AdvanceStage() {
  eng::SpriteRenderer* base = stagesSpriteRenderer.get();
  eng::SpriteRenderer* over = fadeIntoSpriteRenderer.get();
  // The base takes over the picture the overlay has just faded to, and the overlay gets the next
  // one. Landed calls this only below the last stage, so stage + 1 is a valid index.
  if (base) base->sprite = pancakeStagesSprite[static_cast<size_t>(stage)];
  stage += 1;
  if (over) over->sprite = pancakeStagesSprite[static_cast<size_t>(stage)];
  particlesLanded = 0;
  fadeIntoColor.a = 0;
  currentColor.a = 1;
  // Written directly, without the blend in update; otherwise the new sprite would flash at the old
  // overlay's high alpha.
  if (over) over->color = fadeIntoColor;
  if (base) base->color = currentColor;
}
