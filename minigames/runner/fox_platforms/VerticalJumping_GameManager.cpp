/*
 * Drives one round from opening to end screen. The first frame closes input, builds the starting
 * rows and either plays the instruction or opens play at once. From then on platforms report back:
 * a letter adds to the count, an obstacle sends the fox back, and both add a row through the
 * platform manager. The static preventInput is the gate shared with the fox, so it has to be
 * cleared before a requested jump can succeed.
 */
#include "minigames/runner/fox_platforms/VerticalJumping_GameManager.h"

#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/Enums.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/runner/fox_platforms/VerticalJumping_FoxController.h"
#include "minigames/runner/fox_platforms/VerticalJumping_Platform.h"
#include "minigames/runner/fox_platforms/VerticalJumping_PlatformManager.h"

void VerticalJumping_GameManager::describe(eng::FieldBinder& b) {
  b.field("wrongEffect", wrongEffect);
  b.field("buzzSound", buzzSound);
  b.field("tutorialAudio", tutorialAudio);
  b.field("lettersToCollect", lettersToCollect);
  b.field("lettersCollected", lettersCollected);
  b.field("skipped", skipped);
  b.field("count", count);
  b.field("spawnedFirst", spawnedFirst);
}

eng::AudioSource* VerticalJumping_GameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

// The skip callback captures this, so the join made here is paired with the leave in on_disable.
// Input is closed before the rows are built and reopened by whichever branch runs.
void VerticalJumping_GameManager::on_first_frame() {
  preventInput = true;
  skip_.join(this, [this] { OnTutorialSkipped(); });
  // SpawnPlatform reads count before raising it: counts 0, 1 and 2 ask for a single platform and 3
  // to 7 for a pair, which makes 3 + 10 = 13 platforms.
  for (int i = 0; i < 8; ++i) SpawnPlatform();
  if (MinigameHost().IsFirstRun(ActiveLetter::thaa)) {
    start_routine(ShowInstructions());
  } else {
    preventInput = false;
  }
}

void VerticalJumping_GameManager::on_disable() {
  skip_.leave();
}

void VerticalJumping_GameManager::SpawnPlatform() {
  if (VerticalJumping_PlatformManager* m = eng::world().find_first<VerticalJumping_PlatformManager>())
    m->Spawn(count < 3);
  count += 1;
  if (!spawnedFirst) {
    spawnedFirst = true;
    // Looked up while just the first row has been built, so the search cannot meet the tap area of
    // a later row. spawnedFirst is already set, so a failed search is not repeated and the
    // demonstration jump is then left out.
    if (auto* region = eng::world().find_first<VerticalJumping_PlatformClickRegion>())
      firstPlatform = eng::Handle<eng::Transform>(&region->transform());
  }
}

eng::Routine VerticalJumping_GameManager::ShowInstructions() {
  const eng::Signal told;
  kits::Opening opening{.speak = {.letter = ActiveLetter::thaa, .clip = tutorialAudio, .play = kits::Instruction::Play::OneShot},
                        .skip = skip_.signal(),
                        .told = told};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  // Must come before the demonstration below, because JumpTo is refused while preventInput is set.
  preventInput = false;
  // The demonstration keeps the instruction's time, skipped or not.
  co_await told;
  // The handle is resolved after the waits, since the platform may have gone in the meantime;
  // without it or the fox the demonstration is dropped.
  eng::Transform* first = firstPlatform.get();
  VerticalJumping_FoxController* fox = eng::world().find_first<VerticalJumping_FoxController>();
  if (first && fox) {
    const eng::Vec3 p = first->position();
    fox->JumpTo({p.x, p.y});
  }
}

// Silences the clip before raising the signal that the opening was given as its skip.
void VerticalJumping_GameManager::OnTutorialSkipped() {
  if (eng::AudioSource* a = Audio()) a->stop();
  skipped = true;
  skip_.raise();
}

void VerticalJumping_GameManager::OnLetterCollect(eng::Vec3 pos) {
  MinigameHost().CollectToChest({pos.x, pos.y}, 1.5f);
  // The row is added before the count is checked, so the platforms above the fox are in place when
  // the flag looks for one. With lettersToCollect at 15, the 14th letter leaves 15 - 14 = 1 and
  // asks for the flag; the 15th starts the end.
  SpawnPlatform();
  lettersCollected += 1;
  if (lettersCollected >= lettersToCollect) {
    // Letters landed on during the closing wait still reach this branch, and ended_ keeps them
    // from starting the routine again.
    if (!ended_) {
      ended_ = true;
      start_routine(GameEndEvents());
    }
  } else if (lettersToCollect - lettersCollected == 1) {
    // The call goes by name, so the string has to match the entry in the platform manager's
    // reflect.
    if (auto* m = eng::world().find_first<VerticalJumping_PlatformManager>()) m->invoke("ShowFlag", 0.2f);
  }
}

// Takes the hit in two steps: the penalty and the burst's new position now, the visible result in
// wrongEvent. The platform is kept as a handle because it must be looked up again after the delay.
void VerticalJumping_GameManager::OnObstacleHit(eng::Vec3 pos, eng::Object* platform) {
  platformToDisable = eng::Handle<eng::Object>(platform);
  MinigameHost().OnHitObstacle(1);
  if (eng::ParticleSystem* p = wrongEffect.get()) p->transform().set_position(pos);
  invoke("wrongEvent", 0.15f);
}

void VerticalJumping_GameManager::wrongEvent() {
  if (eng::ParticleSystem* p = wrongEffect.get()) p->play();
  if (eng::AudioSource* a = Audio(); a && buzzSound) a->play_one_shot(buzzSound);
  // The platform is switched off, not destroyed, so its entry in spawnedPlatforms still resolves
  // and ShowFlag has to check for inactive objects.
  if (eng::Object* o = platformToDisable.get()) o->set_active(false);
  if (VerticalJumping_FoxController* fox = eng::world().find_first<VerticalJumping_FoxController>())
    fox->JumpToPreviousPlatform();
  SpawnPlatform();
}

eng::Routine VerticalJumping_GameManager::GameEndEvents() {
  for (Shared_LetterVanish* v : eng::world().find_all<Shared_LetterVanish>()) v->Vanish();
  // Closes input before the wait, so taps during the last 0.25 s no longer move the fox.
  preventInput = true;
  co_await eng::Seconds{0.25};
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true});
}
