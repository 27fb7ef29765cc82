/*
 * Runs a squeeze-and-fill game as a loop between the lemon, the cups and the belt. While the lemon
 * is held, update() keeps trying to drop juice; cups count the drops that enter, and the cup that
 * fills selects itself and reports to RoundSucceeded(). A right cup raises cupsCount, which the
 * belt compares with prevCupsCount; a wrong one calls the belt directly. Either way the belt
 * centres the cup, MonsterRoutine() plays, and AnimationsEnded() lets the belt run on to the next
 * batch. Shared state sits in static members that outlive the components, so the flags and the cup
 * count are set again at start-up.
 */
#include "minigames/puzzle/lemon_squeeze/LamSqueeze_GameManager.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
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

namespace {
const char* const kJuice = "lemonParticle";
}

const uint32_t LamSqueeze_GameManager::CollectJuice = eng::name_to_id("CollectJuice");

// ---- the game manager ----

void LamSqueeze_GameManager::describe(eng::FieldBinder& b) {
  b.field("lemon", lemon);
  b.field("lemonDropPrefab", lemonDropPrefab);
  b.field("liquidPool", liquidPool);
  b.field("lemonDropOffset", lemonDropOffset);
  b.field("initialDropForce", initialDropForce);
  b.field("particleToHive", particleToHive);
  b.field("correctLetterSFX", correctLetterSFX);
  b.field("wrongSFX", wrongSFX);
  b.field("tutorialAudio", tutorialAudio);
  b.field("hiveAnimatorReference", hiveAnimatorReference);
}

void LamSqueeze_GameManager::reflect(eng::ClassBuilder<LamSqueeze_GameManager>& b) {
  b.method("StartMovingLemon", &LamSqueeze_GameManager::StartMovingLemon)
      .method("StopMovinglemon", &LamSqueeze_GameManager::StopMovinglemon)
      .method("SqueezeLemon", &LamSqueeze_GameManager::SqueezeLemon)
      .method("PlayParticleEffect", &LamSqueeze_GameManager::PlayParticleEffect)
      .method("Instance_OnTutorialSkipped", &LamSqueeze_GameManager::Instance_OnTutorialSkipped);
}

eng::AudioSource* LamSqueeze_GameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

void LamSqueeze_GameManager::on_first_frame() {
  // gameEnded must be false before the SpawnNewBatchOfCups(1) call below, which returns at once
  // while a value left from an earlier play is still true.
  gameStarted = false;
  gameEnded = false;
  cupsCount = 1;
  if (eng::Transform* l = lemon.get()) lemonAnimator = eng::Handle<eng::Animator>(l->object()->get_component<eng::Animator>());
  cupsManager = eng::Handle<LamSqueeze_CupsManager>(eng::world().find_first<LamSqueeze_CupsManager>());
  // SqueezeLemon() reads this as "no drop is pending"; left at its default of false, every squeeze
  // would be refused.
  finishedSqueezing = true;
  if (eng::Transform* p = particleToHive.get()) {
    particleStartPos = p->position().xy();
    particleRectTransform = particleToHive;
  }
  if (LamSqueeze_CupsManager* cm = cupsManager.get()) cm->SpawnNewBatchOfCups(1);
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  // gameStarted gates the belt, whose update() returns before moving anything until it is true. On
  // a first run that is when the opening has finished.
  if (g.IsFirstRun(ActiveLetter::lam)) start_routine(ShowInstructions());
  else gameStarted = true;
}

void LamSqueeze_GameManager::on_disable() { skip_.leave(); }

eng::Routine LamSqueeze_GameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = ActiveLetter::lam, .clip = tutorialAudio, .play = kits::Instruction::Play::OneShot},
                        .extraWait = 0.65,
                        .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  gameStarted = true;
}

void LamSqueeze_GameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

void LamSqueeze_GameManager::StartMovingLemon() {
  isMovingLemon = true;
  squeezeLemonJuice = true;
}

void LamSqueeze_GameManager::StopMovinglemon() {
  isMovingLemon = false;
  squeezeLemonJuice = false;
}

void LamSqueeze_GameManager::update() {
  if (isMovingLemon) drip_belt::FollowPointer(lemon.get());
  // The time is stamped per attempt, even one SqueezeLemon() refuses: after an attempt at 2.00 s
  // the next comes on the first frame later than 2.10 s.
  if (squeezeLemonJuice && eng::Time::now() - timeStartedSqueezing > 0.1f) {
    timeStartedSqueezing = eng::Time::now();
    SqueezeLemon();
  }
  if (playingParticleToHiveAnimation) FlyParticle();
}

// finishedSqueezing works as a lock, taken here and given back by DropRoutine(). It is taken only
// after the lemon was found, since returning with it closed would block every later squeeze.
void LamSqueeze_GameManager::SqueezeLemon() {
  if (!finishedSqueezing || LamSqueeze_CupsManager::stopSqueezingLemon || gameEnded) return;
  eng::Transform* l = lemon.get();
  if (!l) return;
  finishedSqueezing = false;
  if (eng::Animator* a = lemonAnimator.get()) a->set_trigger("Squeeze");
  // The position is read now, so the drop falls from where the lemon was at the squeeze, even if
  // it is dragged on during the delay.
  start_routine(DropRoutine(l->position().xy(), 0.1f));
}

eng::Routine LamSqueeze_GameManager::DropRoutine(eng::Vec2 at, float delay) {
  co_await eng::RealSeconds{delay};
  if (lemonDropPrefab) drip_belt::SpawnDrop(*lemonDropPrefab, liquidPool.get(), at + lemonDropOffset, initialDropForce);
  finishedSqueezing = true;
}

void LamSqueeze_GameManager::PlayPickupSound(bool correct) {
  const auto& c = correct ? correctLetterSFX : wrongSFX;
  if (eng::AudioSource* a = Audio(); a && c) a->play_one_shot(c);
}

void LamSqueeze_GameManager::PlayParticleEffect() {
  eng::Transform* p = particleToHive.get();
  if (playingParticleToHiveAnimation || !p) return;
  p->set_position({particleStartPos.x, particleStartPos.y, 0});
  p->object()->set_active(true);
  timeAnimationStarted = eng::Time::now();
  // FlyParticle() shrinks this scale step by step, so each flight has to begin from full size
  // again.
  if (eng::Transform* r = particleRectTransform.get()) r->set_local_scale({200, 200, 200});
  playingParticleToHiveAnimation = true;
  if (eng::Animator* h = hiveAnimatorReference.get()) h->set_trigger(CollectJuice);
}

void LamSqueeze_GameManager::FlyParticle() {
  eng::Transform* p = particleToHive.get();
  if (!p) {
    playingParticleToHiveAnimation = false;
    return;
  }
  // Seconds since the start serve directly as progress, so a flight lasts one second: after 0.25 s
  // the particle is a quarter of the way.
  const float t = eng::Time::now() - timeAnimationStarted;
  const eng::Animator* hive = hiveAnimatorReference.get();
  const eng::Vec2 to = hive ? hive->object()->transform().position().xy() : particleStartPos;
  const eng::Vec2 at = eng::lerp(particleStartPos, to, t);
  p->set_position({at.x, at.y, 0});
  // Up to 0.85 s the factor is 1. At t = 0.95 it is 1 - 0.10 / 0.35, about 0.71, and it multiplies
  // the scale left by the previous frame, so the shrinking compounds.
  if (eng::Transform* r = particleRectTransform.get()) r->set_local_scale(r->local_scale() * (1 - eng::clamp01(t - 0.85f) / 0.35f));
  if (t >= 1) {
    p->object()->set_active(false);
    playingParticleToHiveAnimation = false;
  }
}

// Called by the cup that fills. A right cup only raises cupsCount, which the belt notices in its
// own update(); a wrong one leaves it alone, so the next batch has the same size.
void LamSqueeze_GameManager::RoundSucceeded(bool correct) {
  if (correct) {
    eng::log_info("Round Succeeded");
    cupsCount += 1;
  } else {
    if (LamSqueeze_CupsManager* cm = cupsManager.get()) cm->PlayWrongCupEvents();
    MinigameHost().OnIncorrect(1);
  }
  if (cupsCount > 5 && !endStarted) {
    endStarted = true;
    start_routine(EndRoutine());
  }
}

eng::Routine LamSqueeze_GameManager::EndRoutine() {
  co_await eng::Seconds{3.5};
  // From here SpawnNewBatchOfCups() and SqueezeLemon() return at once. isMovingLemon is left
  // alone, so a held lemon still follows the pointer.
  gameEnded = true;
  squeezeLemonJuice = false;
  end_.End({.playEndingSfx = true, .playSpeedEnding = true});
}

// ---- the belt and the monster ----

void LamSqueeze_CupsManager::describe(eng::FieldBinder& b) {
  b.field("cupPrefab", cupPrefab);
  b.field("correctLetterSprites", correctLetterSprites);
  b.field("wrongLetterSprites", wrongLetterSprites);
  b.field("conveyorRollersReference", conveyorRollersReference);
  b.field("cupsContainerPrefab", cupsContainerPrefab);
  b.field("monsterSlurpAnimation", monsterSlurpAnimation);
  b.field("monsterRejectAnimation", monsterRejectAnimation);
  b.field("slurpAudioSource", slurpAudioSource);
  b.field("conveyorSpeed", conveyorSpeed);
}

void LamSqueeze_CupsManager::on_create() {
  stopSqueezingLemon = false;
  emptyCorrectCup = false;
  if (eng::VectorAnimationPlayer* a = monsterSlurpAnimation.get()) {
    a->set_frame(1);
    a->object()->set_active(false);
  }
  gameManager = eng::Handle<LamSqueeze_GameManager>(eng::world().find_first<LamSqueeze_GameManager>());
}

void LamSqueeze_CupsManager::on_first_frame() {
  MinigameHost().EnableChest(eng::Camera::main(), 100, 10);
}

// Fills one slot for FillBatch(). The letter cup becomes the selected one, so the belt steers by
// it until a cup fills and selects itself; batchRight_ keeps it as the fallback for Steering().
void LamSqueeze_CupsManager::Place(eng::Transform* slot, bool right) {
  if (!slot || !cupPrefab) return;
  eng::Object* c = eng::world().instantiate(*cupPrefab, eng::InstantiateOptions::under(slot));
  if (!c) return;
  c->transform().set_local_position({0, 0, 0});
  const auto& pool = right ? correctLetterSprites : wrongLetterSprites;
  if (eng::SpriteRenderer* r = c->get_component<eng::SpriteRenderer>(); r && !pool.empty())
    r->sprite = pool[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(pool.size())))];
  if (right) {
    if (LamSqueeze_Cup* cup = c->get_component<LamSqueeze_Cup>()) cup->correctCup = true;
    CurrentSelectedCup = eng::Handle<eng::Transform>(&c->transform());
    batchRight_ = CurrentSelectedCup;
  }
}

// After the end this returns before clearing handledOldContainer, which update() has just set, so
// the replacement step there is not repeated every frame.
void LamSqueeze_CupsManager::SpawnNewBatchOfCups(int n) {
  if (LamSqueeze_GameManager::gameEnded) return;
  requestedAnimations = false;
  playedMonsterAnimation = false;
  handledOldContainer = false;
  if (spawnedFirstContainer)
    if (eng::Object* old = containerToBeDeleted.get())
      for (LamSqueeze_Cup* c : old->get_components_in_children<LamSqueeze_Cup>(true)) c->finalized = true;
  if (!cupsContainerPrefab) return;
  eng::Object* box = eng::world().instantiate(*cupsContainerPrefab, eng::InstantiateOptions::under(&transform(), true));
  if (!box) return;
  upComingContainer = eng::Handle<eng::Object>(box);
  drip_belt::FillBatch(*box, n, [this](eng::Transform* slot, bool right) { Place(slot, right); }, "Cups");
}

eng::Transform* LamSqueeze_CupsManager::Steering() const {
  // The selected cup comes first because it may be a filled wrong cup, which is then the one to
  // centre.
  if (eng::Transform* t = CurrentSelectedCup.get()) return t;
  return batchRight_.get();
}

void LamSqueeze_CupsManager::update() {
  if (!LamSqueeze_GameManager::gameStarted) return;
  const float dt = eng::Time::dt();
  drip_belt::TurnRollers(conveyorRollersReference, conveyorSpeed);
  if (spawnedFirstContainer && eng::Time::now() - deleteRequestTime < 2.3f) drip_belt::Slide(containerToBeDeleted.get(), conveyorSpeed);
  drip_belt::Slide(upComingContainer.get(), conveyorSpeed);
  eng::Transform* steer = Steering();
  if (!steer) {
    conveyorSpeed = 0;  // nothing left to steer by (its container is gone): the belt stands
    return;
  }
  const float x = steer->position().x;
  if (centerCups) {
    stopSqueezingLemon = true;
    // A positive factor moves cups left, so this closes in on x = -7.5 from both sides: at -7 the
    // factor is 0.5, at -8 it is -0.5 and the belt runs back. A factor of 0.05 or less is the sign
    // MonsterRoutine() waits for.
    conveyorSpeed = eng::clamp(x + 7.5f, -1.0f, 1.0f);
  } else if (prevCupsCount < LamSqueeze_GameManager::cupsCount) {
    if (!requestedAnimations) {
      requestedAnimations = true;
      PlayAnimations(false);
      centerCups = true;
    }
    conveyorSpeed = eng::clamp01(eng::lerp(conveyorSpeed, 1.0f, 2 * dt));
  } else if (wrongCupFilled) {
    conveyorSpeed = eng::clamp01(eng::lerp(conveyorSpeed, 1.0f, 2 * dt));
  } else {
    // Slows the belt as the cup comes in: the factor is 0.5 at x = 30, and from x = 3 down the
    // floor of 0.05 keeps it creeping.
    conveyorSpeed = eng::clamp(x / 60, 0.05f, 1.0f);
  }
  // Order matters: the old container must be noted before the spawn overwrites upComingContainer
  // and finalizes the cups in containerToBeDeleted. The spawn clears handledOldContainer again,
  // but Place() has by then selected a cup of the new batch, so the next frame reads x from that
  // one.
  if (x < -18 && !handledOldContainer) {
    handledOldContainer = true;
    containerToBeDeleted = upComingContainer;
    spawnedFirstContainer = true;  // before the spawn, so the first batch's cups are finalized too
    wrongCupFilled = false;
    SpawnNewBatchOfCups(LamSqueeze_GameManager::cupsCount);
    deleteRequestTime = eng::Time::now();
    if (eng::Object* old = containerToBeDeleted.get()) eng::world().destroy(old, 2.5f);
    prevCupsCount = LamSqueeze_GameManager::cupsCount;
  }
}

void LamSqueeze_CupsManager::PlayWrongCupEvents() {
  // Makes the belt speed up once centring is over; without it the belt would return to the x / 60
  // rule and creep at 0.05 with the rejected cup.
  wrongCupFilled = true;
  PlayAnimations(true);
  centerCups = true;
}

void LamSqueeze_CupsManager::PlayAnimations(bool rejected) {
  aniamtionRequestTime = eng::Time::now();
  start_routine(MonsterRoutine(rejected));
}

void LamSqueeze_CupsManager::AnimationsEnded() {
  playedSlurpSfx = false;
  emptyCorrectCup = false;
  centerCups = false;
  stopSqueezingLemon = false;
}

// Waits for the belt to bring the cup in, then picks frames by elapsed time over three seconds.
// For a rejected cup the slurp is broken off and the wrong sound plays midway; for a right one the
// sound comes at the end.
eng::Routine LamSqueeze_CupsManager::MonsterRoutine(bool rejected) {
  eng::Handle<eng::VectorAnimationPlayer> clip = rejected ? monsterRejectAnimation : monsterSlurpAnimation;
  if (!rejected)
    if (eng::Transform* cup = CurrentSelectedCup.get())
      MinigameHost().CollectToChest(cup->position().xy(), 2.5f);
  bool wrongSounded = false;
  for (;;) {
    eng::VectorAnimationPlayer* player = clip.get();
    if (player) player->object()->set_active(true);
    // The clock restarts once per batch, when the belt has almost stopped, so time spent centring
    // is not taken from the three seconds.
    if (conveyorSpeed <= 0.05f && !playedMonsterAnimation) {
      playedMonsterAnimation = true;
      aniamtionRequestTime = eng::Time::now();
    }
    const float t = eng::Time::now() - aniamtionRequestTime;
    const int frames = player ? player->frame_count() : 1;
    // With 60 frames, t = 1.3 s gives 1.3 / 3 * 60 = 26, inside the slurp window below. Without a
    // player frames is 1, so f stays far below 25 and nothing is slurped.
    const int f = static_cast<int>(t / 3 * static_cast<float>(frames));
    if (playedMonsterAnimation) {
      if (player) player->set_frame(eng::clamp(f, 1, frames));
      eng::AudioSource* slurp = slurpAudioSource.get();
      if (f >= 25 && f <= 29) {
        if (!playedSlurpSfx) {
          playedSlurpSfx = true;
          if (slurp) slurp->play();
        }
        // LamSqueeze_Cup::update() answers by switching on the delete zone of the selected cup,
        // right or wrong. A right cup keeps being emptied until AnimationsEnded().
        emptyCorrectCup = true;
      } else if (rejected && f > 42) {
        emptyCorrectCup = false;
        if (playedSlurpSfx && slurp) slurp->stop();
        if (!wrongSounded) {
          wrongSounded = true;
          if (LamSqueeze_GameManager* g = gameManager.get()) g->PlayPickupSound(false);
        }
      }
    }
    // Time alone is not enough: if centring takes longer than three seconds, the code above has
    // not advanced the frames yet and the routine goes on waiting.
    if (t > 3 && (!player || player->frame() >= frames)) {
      if (player) {
        player->set_frame(1);
        player->object()->set_active(false);
      }
      if (!rejected)
        if (LamSqueeze_GameManager* g = gameManager.get()) g->PlayPickupSound(true);
      AnimationsEnded();
      co_return;
    }
    co_await eng::NextFrame{};
  }
}

// ---- one cup ----

void LamSqueeze_Cup::describe(eng::FieldBinder& b) {
  b.field("maxFillCount", maxFillCount);
  b.field("particleDeleter", particleDeleter);
  b.field("fluidDropSound", fluidDropSound);
}

void LamSqueeze_Cup::update() {
  if (LamSqueeze_DeleteInsideCollider* d = particleDeleter.get())
    d->object()->set_active(LamSqueeze_CupsManager::emptyCorrectCup && LamSqueeze_CupsManager::CurrentSelectedCup.get() == &transform());
}

void LamSqueeze_Cup::on_trigger_enter(const eng::ContactInfo& other) {
  if (!other.compare_tag(kJuice)) return;
  if (eng::Object* o = other.object()) ParticleEntered(*o);
}

void LamSqueeze_Cup::ParticleEntered(eng::Object& particle) {
  particle.transform().set_parent(&transform(), true);
  count += 1;
  // Guards the two divisions by maxFillCount below; such a cup counts particles but neither sounds
  // nor decides a round.
  if (maxFillCount < 1) return;
  if (eng::Time::now() - timePlayedLastSFX > 0.1f) {
    timePlayedLastSFX = eng::Time::now();
    if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) {
      // Pitch climbs as the cup fills: 34 of 85 particles give 1 + 0.4 * 0.5 = 1.2, a full cup
      // 1.5.
      a->set_pitch(1 + eng::clamp(static_cast<float>(count) / static_cast<float>(maxFillCount) * 0.5f, 0.0f, 0.5f));
      if (fluidDropSound) a->play_one_shot(fluidDropSound);
    }
  }
  // Integer division: 84 / 85 is 0, 85 / 85 is 1. calledFinalize keeps the decision single even if
  // particles leave and return in the two seconds before finalized is set.
  if (count / maxFillCount >= 1 && !calledFinalize && !finalized) {
    calledFinalize = true;
    invoke("finalizeCupFillParticle", 2);
    // Selected before the report, because the centring and the emptying that follow both look up
    // this cup.
    LamSqueeze_CupsManager::CurrentSelectedCup = eng::Handle<eng::Transform>(&transform());
    if (LamSqueeze_GameManager* g = eng::world().find_first<LamSqueeze_GameManager>()) g->RoundSucceeded(correctCup);
  }
}

void LamSqueeze_Cup::on_trigger_exit(const eng::ContactInfo& other) {
  if (!other.compare_tag(kJuice) || finalized) return;
  if (eng::Object* o = other.object()) o->transform().set_parent(nullptr, true);
  count -= 1;
}

void LamSqueeze_Cup::finalizeCupFillParticle() { finalized = true; }

// ---- the zones ----

void LamSqueeze_DeleteInsideCollider::on_trigger_enter(const eng::ContactInfo& other) {
  eng::Object* o = other.object();
  if (!o) return;
  // The cup's own walls touch the zone too: the cup (or anything holding it) is never emptied away.
  for (const eng::Transform* up = &transform(); up; up = up->parent())
    if (up == &o->transform()) return;
  eng::world().destroy(o);
}

void LamSqueeze_GarbageHandler::on_trigger_enter(const eng::ContactInfo& other) {
  if (!other.compare_tag(kJuice)) return;
  eng::Object* o = other.object();
  if (!o) return;
  // Without the juice tag the object no longer counts for a cup or for this zone in the 1.2 s it
  // still exists.
  o->set_tag("Untagged");
  if (eng::ClipAnimation* a = o->get_component<eng::ClipAnimation>()) a->play();
  eng::world().destroy(o, 1.2f);
}
