/*
 * Runs the milk bowls game from the first spawn to the end screen. The spawner puts bowls on the
 * belt, and each bowl moves itself by the shared static conveyorSpeed. A press goes from the bowl
 * to the spawner, whose DrinkingSequence steers the belt, starts the cat and the drain, and then
 * hands the answer to the manager to be counted. The static gameEnded freezes the belt, while
 * stopSpawning also serves as the lock that allows one drink at a time.
 */
#include "minigames/puzzle/milk_bowls/MilkDrinking_GameManager.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"

namespace {
// At the default speed of -6 a bowl that starts at x 30 covers the 60 units to this limit in 10 s.
constexpr float kBowlGone = -30;  // bowls past this x are destroyed
}

// ---- the manager ----

void MilkDrinking_GameManager::describe(eng::FieldBinder& b) {
  b.field("bowlsToDrink", bowlsToDrink);
  b.field("tutorialAudio", tutorialAudio);
  b.field("catDrinkingMilkSFX", catDrinkingMilkSFX);
  b.field("buzzSound", buzzSound);
  b.field("correctLetterSound", correctLetterSound);
  b.field("wrongParticleEffect", wrongParticleEffect);
}

void MilkDrinking_GameManager::PlayOnce(const std::shared_ptr<eng::AudioClip>& c) {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>(); a && c) a->play_one_shot(c);
}

void MilkDrinking_GameManager::on_first_frame() {
  // The flag is static and may hold a value from an earlier round, so it is set before anything
  // else here.
  gameEnded = true;
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  if (g.IsFirstRun(ActiveLetter::haaa)) start_routine(ShowInstructions());
  else gameEnded = false;
}

eng::Routine MilkDrinking_GameManager::ShowInstructions() {
  // The opening receives the signal that Instance_OnTutorialSkipped raises.
  kits::Opening opening{.speak = {.letter = ActiveLetter::haaa, .clip = tutorialAudio}, .extraWait = 0.65, .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  if (!ended_) gameEnded = false;
}

void MilkDrinking_GameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = object()->get_component<eng::AudioSource>()) a->stop();
  skip_.raise();
}

void MilkDrinking_GameManager::PlayWrongEffect(eng::Transform* bowl) {
  eng::Transform* fx = wrongParticleEffect.get();
  if (!fx || !bowl) return;
  // One effect object serves all wrong answers: it is moved to the bowl and played again.
  fx->set_position(bowl->position());
  if (eng::ParticleSystem* p = fx->object()->get_component_in_children<eng::ParticleSystem>()) p->play();
}

void MilkDrinking_GameManager::PlayCatDrinkingMilkSFX() { PlayOnce(catDrinkingMilkSFX); }

// The bowl may be null if it vanished during the drink: the flight to the chest or the wrong
// effect is then skipped, but the sound plays and the answer still counts.
void MilkDrinking_GameManager::OnDrinkBowl(bool correct, eng::Transform* bowl) {
  IMinigameHost& g = MinigameHost();
  if (!correct) {
    PlayWrongEffect(bowl);
    PlayOnce(buzzSound);
    g.OnIncorrect(1);
    return;
  }
  if (bowl) g.CollectToChest(bowl->position().xy(), 1.5f);
  PlayOnce(correctLetterSound);
  bowlsDrank += 1;
  // With bowlsToDrink at 7 the seventh right bowl passes this test; ended_ keeps EndRoutine from
  // being started twice.
  if (bowlsDrank >= bowlsToDrink && !ended_) {
    ended_ = true;
    start_routine(EndRoutine());
  }
}

eng::Routine MilkDrinking_GameManager::EndRoutine() {
  gameEnded = true;
  co_await eng::Seconds{1};
  end_.End({.playEndingSfx = true, .showMonster = true});
}

// ---- the belt ----

void MilkDrinking_BowlSpawner::describe(eng::FieldBinder& b) {
  b.field("bowlPrefab", bowlPrefab);
  b.field("spawnHeight", spawnHeight);
}

void MilkDrinking_BowlSpawner::on_first_frame() {
  gameManager = eng::Handle<MilkDrinking_GameManager>(eng::world().find_first<MilkDrinking_GameManager>());
  // The speed is static too, so a value left by an earlier round is replaced.
  conveyorSpeed = DefaultConveyorSpeed;
  // The method is found by name, so the string must match the one registered in reflect. Two
  // seconds at speed 6 is 12 units, the same gap SpawnBowl enforces.
  invoke_repeating("SpawnBowl", 0.5f, 2);
}

// Returns -1 for a right bowl, or 0 to 2 as the index of a wrong letter. The opening -1 does not
// come from the bag. Since the bag is refilled only when empty, at most six wrong bowls can come
// in a row: three after the right one in one bag and three before it in the next.
int MilkDrinking_BowlSpawner::GenerateRandomBowlCorrectness() {
  if (!spawnFirstCorrect) {
    spawnFirstCorrect = true;
    return -1;
  }
  if (bowlCorrectnessList.empty()) {
    bowlCorrectnessList = {0, 1, 2, -1};
    IListExtensions::Shuffle(bowlCorrectnessList);
  }
  const int i = eng::random().range_int(0, static_cast<int>(bowlCorrectnessList.size()));
  const int k = bowlCorrectnessList[static_cast<size_t>(i)];
  bowlCorrectnessList.erase(bowlCorrectnessList.begin() + i);
  return k;
}

void MilkDrinking_BowlSpawner::SpawnBowl() {
  if (stopSpawning || MilkDrinking_GameManager::gameEnded || !bowlPrefab) return;
  eng::Object* b = eng::world().instantiate(*bowlPrefab, eng::InstantiateOptions::under(&transform()));
  if (!b) return;
  float x = 30;
  // The belt changes speed during a drink and can even run backwards, so the time between spawns
  // does not guarantee the gap. A previous bowl at x 24 puts the new one at 36; one at x 10 leaves
  // it at 30.
  if (eng::Transform* prev = lastSpawnedBowl.get()) x = std::max(30.0f, prev->position().x + 12);
  b->transform().set_position({x, spawnHeight, 0});
  const int k = GenerateRandomBowlCorrectness();
  if (MilkDrinking_Bowl* bowl = b->get_component<MilkDrinking_Bowl>()) bowl->Setup(k == -1, k == -1 ? 0 : k);
  lastSpawnedBowl = eng::Handle<eng::Transform>(&b->transform());
}

void MilkDrinking_BowlSpawner::DrinkBowl(eng::Transform* bowl) {
  if (stopSpawning || MilkDrinking_GameManager::gameEnded || !bowl) return;
  MilkDrinking_Bowl* b = bowl->object()->get_component<MilkDrinking_Bowl>();
  // A bowl that was already emptied cannot be chosen again.
  if (!b || b->drank) return;
  // Locks out further presses and spawns until DrinkingSequence releases it.
  stopSpawning = true;
  start_routine(DrinkingSequence(eng::Handle<eng::Transform>(bowl)));
}

eng::Routine MilkDrinking_BowlSpawner::DrinkingSequence(eng::Handle<eng::Transform> bowl) {
  // Steers the whole belt until the chosen bowl reaches x 0. The pull weakens with distance: x 10
  // gives speed -60 and x 1 gives -6, while a bowl at x -2 gives +12 and brings the belt back. The
  // handle is read anew each frame because the bowl may be gone, in which case the lock is
  // released.
  for (;;) {
    eng::Transform* t = bowl.get();
    if (!t) {
      stopSpawning = false;
      co_return;
    }
    conveyorSpeed = -6 * t->position().x;
    if (std::abs(conveyorSpeed) <= 0.05f) break;
    co_await eng::NextFrame{};
  }
  // There is no wait between the loop's break and this line, so the handle still yields the bowl.
  MilkDrinking_Bowl* b = bowl.get()->object()->get_component<MilkDrinking_Bowl>();
  // The answer is copied now, so it can be counted even if the bowl is gone after the waits below.
  const bool correct = b && b->correct;
  if (MilkDrinking_CatController* cat = eng::world().find_first<MilkDrinking_CatController>()) cat->PlayDrinkingSequence(correct);
  // Matches the 0.2 s that HeadRoutine takes to lower the head, so the sound and the drain begin
  // as the head arrives.
  co_await eng::Seconds{0.2};
  MilkDrinking_GameManager* m = gameManager.get();
  if (m) m->PlayCatDrinkingMilkSFX();
  if (eng::Transform* t = bowl.get())
    if (MilkDrinking_Bowl* bb = t->object()->get_component<MilkDrinking_Bowl>()) {
      bb->Drink();
      bb->drank = true;
    }
  // Removes the small remaining speed, up to 0.05, so the belt stands still while the cat drinks.
  conveyorSpeed = 0;
  co_await eng::Seconds{2};
  if ((m = gameManager.get())) m->OnDrinkBowl(correct, bowl.get());
  // Brings the belt back gradually: t = 0.5 gives -3. The lock is held until full speed is
  // reached, so no bowl spawns during the ramp.
  for (float t = 0; t <= 1; t += eng::Time::dt()) {
    conveyorSpeed = -6 * t;
    co_await eng::NextFrame{};
  }
  conveyorSpeed = DefaultConveyorSpeed;
  stopSpawning = false;
}

// ---- one bowl ----

void MilkDrinking_Bowl::describe(eng::FieldBinder& b) {
  b.field("frontPartSpriteRenderer", frontPartSpriteRenderer);
  b.field("backPartSpriteRenderer", backPartSpriteRenderer);
  b.field("letterSpriteRenderer", letterSpriteRenderer);
  b.field("milkPartTransform", milkPartTransform);
  b.field("milkPartEmptyHeight", milkPartEmptyHeight);
  b.field("bowlVariantsFront", bowlVariantsFront);
  b.field("bowlVariantsBack", bowlVariantsBack);
  b.field("correctLetter", correctLetter);
  b.field("wrongLetters", wrongLetters);
}

void MilkDrinking_Bowl::Setup(bool _correct, int wrongIndex) {
  correct = _correct;
  eng::SpriteRenderer* letter = letterSpriteRenderer.get();
  if (correct) {
    if (letter) letter->sprite = correctLetter;
    // A right bowl keeps the look its prefab gave it; the random variant below is for wrong bowls.
    return;
  }
  if (wrongIndex >= 0 && wrongIndex < static_cast<int>(wrongLetters.size())) {
    if (letter) letter->sprite = wrongLetters[static_cast<size_t>(wrongIndex)];
  } else {
    eng::log_warning_once("MilkDrinking_Bowl:letters", "MilkDrinking_Bowl: no wrong letter " + std::to_string(wrongIndex), path());
  }
  if (bowlVariantsBack.empty()) return;
  // One index picks both halves so that front and back belong together. It is drawn from the back
  // list, hence the separate size check for the front.
  const size_t v = static_cast<size_t>(eng::random().range_int(0, static_cast<int>(bowlVariantsBack.size())));
  if (eng::SpriteRenderer* f = frontPartSpriteRenderer.get(); f && v < bowlVariantsFront.size()) f->sprite = bowlVariantsFront[v];
  if (eng::SpriteRenderer* bk = backPartSpriteRenderer.get()) bk->sprite = bowlVariantsBack[v];
}

void MilkDrinking_Bowl::update() {
  if (MilkDrinking_GameManager::gameEnded) return;
  const eng::Vec3 p = transform().local_position();
  // The shared speed moves all bowls by the same step and so keeps their spacing. Movement is in
  // local space, while the limit below is tested in world space.
  transform().set_local_position({p.x + MilkDrinking_BowlSpawner::conveyorSpeed * eng::Time::dt(), p.y, 0});
  if (transform().position().x < kBowlGone) eng::world().destroy(object());
}

void MilkDrinking_Bowl::on_pointer_press() {
  if (MilkDrinking_BowlSpawner* s = eng::world().find_first<MilkDrinking_BowlSpawner>()) s->DrinkBowl(&transform());
}

// Moves the milk between y 0 when full and milkPartEmptyHeight when empty. With a height of -2, an
// amount of 0.25 gives -1.5; the clamp keeps it within these ends.
void MilkDrinking_Bowl::SetFillAmount(float amount) {
  eng::Transform* milk = milkPartTransform.get();
  if (!milk) return;
  const eng::Vec3 p = milk->local_position();
  milk->set_local_position({p.x, milkPartEmptyHeight * eng::clamp01(1 - amount), 0});
}

void MilkDrinking_Bowl::Drink() { start_routine(Drain()); }

eng::Routine MilkDrinking_Bowl::Drain() {
  for (float e = 0; e <= 1; e += eng::Time::dt()) {
    SetFillAmount(1 - e);
    co_await eng::NextFrame{};
  }
  // The last step of the loop may fall short of e = 1, so the empty level is set explicitly.
  SetFillAmount(0);
  drank = true;
}

// ---- the cat ----

void MilkDrinking_CatController::describe(eng::FieldBinder& b) {
  b.field("catHeadAnimation", catHeadAnimation);
  b.field("catHeadTransform", catHeadTransform);
  b.field("idlePosition", idlePosition);
  b.field("drinkingPosition", drinkingPosition);
  b.field("idleClip", idleClip);
  b.field("headDownClip", headDownClip);
  b.field("drinkClip", drinkClip);
  b.field("headUpClip", headUpClip);
  b.field("acceptClip", acceptClip);
  b.field("rejectClip", rejectClip);
}

void MilkDrinking_CatController::on_first_frame() {
  if (Shared_AnimationPlayer* p = catHeadAnimation.get()) {
    p->PlayClip(idleClip);
    p->ResumeAnimation();
  }
}

void MilkDrinking_CatController::PlayDrinkingSequence(bool correct) { start_routine(HeadRoutine(correct)); }

// Moves the head down, lets it drink and brings it up again, 0.2 + 1 + 0.15 s in all, then plays
// the verdict. In each phase the elapsed share is passed to PlayClipManually, so clip and movement
// stay in step.
eng::Routine MilkDrinking_CatController::HeadRoutine(bool correct) {
  eng::Transform* head = catHeadTransform.get();
  if (!head) co_return;
  auto place = [&](eng::Vec2 p) {
    // The handle is looked up on every call because the head may disappear between frames; its z
    // is kept.
    if (eng::Transform* h = catHeadTransform.get()) h->set_local_position({p.x, p.y, h->local_position().z});
  };
  // Starting from the head's actual position avoids a jump if it is not at idlePosition.
  const eng::Vec2 s = head->local_position().xy();
  for (float e = 0;; e += eng::Time::dt()) {
    const float t = e / 0.2f;
    if (t > 1) break;
    place(eng::lerp(s, drinkingPosition, t));
    if (Shared_AnimationPlayer* p = catHeadAnimation.get()) p->PlayClipManually(t, headDownClip);
    co_await eng::NextFrame{};
  }
  place(drinkingPosition);
  for (float e = 0; e <= 1; e += eng::Time::dt()) {
    if (Shared_AnimationPlayer* p = catHeadAnimation.get()) p->PlayClipManually(e, drinkClip);
    co_await eng::NextFrame{};
  }
  const eng::Vec2 s2 = catHeadTransform.get() ? catHeadTransform.get()->local_position().xy() : drinkingPosition;
  for (float e = 0;; e += eng::Time::dt()) {
    const float t = e / 0.15f;
    if (t > 1) break;
    place(eng::lerp(s2, idlePosition, t));
    if (Shared_AnimationPlayer* p = catHeadAnimation.get()) p->PlayClipManually(t, headUpClip);
    co_await eng::NextFrame{};
  }
  place(idlePosition);
  if (Shared_AnimationPlayer* p = catHeadAnimation.get()) p->PlayClipSequence(correct ? acceptClip : rejectClip, idleClip, true);
}
