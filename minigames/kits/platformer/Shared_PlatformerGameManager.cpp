/*
 * Turns pickups and obstacle hits into sounds, effects, score and the end of the game. The first
 * frame clears the class-wide flags and reaches StartPlay either directly or through the
 * ShowInstructions routine. From then on ItemPicketUp and OnObstacleCollide are driven from
 * outside, while update only finishes what a pickup left pending in moveParticle. GameEnded guards
 * the win here and is also read by the rope swing, which ignores taps once it is set.
 */
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"

#include "engine/anim/animator.h"
#include "engine/anim/vector_player.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/effects/Shared_PickableItem.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "minigames/kits/platformer/Shared_ObstacleObject.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformSpawner.h"

void Shared_PlatformerGameManager::describe(eng::FieldBinder& b) {
  b.field("gameCorrespondingLetter", gameCorrespondingLetter);
  b.field("correctItemsToPickup", correctItemsToPickup);
  b.field("hiveReference", hiveReference);
  b.field("particleToHiveReference", particleToHiveReference);
  b.field("wrongParticleEffect", wrongParticleEffect);
  b.field("popParticleEffect", popParticleEffect);
  b.field("obstacleAnimated", obstacleAnimated);
  b.field("useCustomEventOnPickup", useCustomEventOnPickup);
  b.field("pickUpEvent", pickUpEvent);
  b.field("gameEndEvent", gameEndEvent);
  b.field("itemPickEvent", itemPickEvent);
  b.field("onInstructionEnds", onInstructionEnds);
  b.field("endScreenHandlesInEvents", endScreenHandlesInEvents);
  b.field("vanishSpawnedItemsOnEnd", vanishSpawnedItemsOnEnd);
  b.field("bubblePopSfx", bubblePopSfx);
  b.field("tutorialAudio", tutorialAudio);
  b.field("objectCollideSound", objectCollideSound);
  b.field("objectCollideSound2", objectCollideSound2);
}

void Shared_PlatformerGameManager::reflect(eng::ClassBuilder<Shared_PlatformerGameManager>& b) {
  b.method("ItemPicketUp", &Shared_PlatformerGameManager::ItemPicketUp)
      .method("OnObstacleCollide", &Shared_PlatformerGameManager::OnObstacleCollide)
      .method("Instance_OnTutorialSkipped", &Shared_PlatformerGameManager::Instance_OnTutorialSkipped);
}

// Looked up afresh on each call and null when the object has no audio source, so callers test the
// result before playing.
eng::AudioSource* Shared_PlatformerGameManager::Audio() const { return object()->get_component<eng::AudioSource>(); }

void Shared_PlatformerGameManager::on_first_frame() {
  startGame = false;
  GameEnded = false;
  // The controller is expected on this same object. Without one the handle stays empty and an
  // obstacle hit gives no knock-back.
  platformController = eng::Handle<Shared_PlatformController>(object()->get_component<Shared_PlatformController>());
  goslingManager = eng::world().find_first<kits::IPickupFollowers>();
  IMinigameHost& g = MinigameHost();
  g.EnableChest(eng::Camera::main(), 100, 10);
  // The skip callback holds a handle instead of `this`, so a skip arriving after the manager is
  // gone finds null and does nothing. Joining comes before the branch below, so the subscription
  // already exists when the instruction starts.
  eng::Handle<Shared_PlatformerGameManager> self(this);
  skip_.join(this, [self] {
    if (Shared_PlatformerGameManager* m = self.get()) m->Instance_OnTutorialSkipped();
  });
  if (g.IsFirstRun(gameCorrespondingLetter) && tutorialAudio) {
    start_routine(ShowInstructions());
  } else {
    StartPlay();
  }
}

void Shared_PlatformerGameManager::on_disable() { skip_.leave(); }

// The flag is raised before the event, so listeners of onInstructionEnds already see startGame as
// true.
void Shared_PlatformerGameManager::StartPlay() {
  startGame = true;
  onInstructionEnds.invoke();
}

eng::Routine Shared_PlatformerGameManager::ShowInstructions() {
  kits::Opening opening{.speak = {.letter = gameCorrespondingLetter, .clip = tutorialAudio}, .extraWait = 0.65, .skip = skip_.signal()};
  co_await kits::FirstVisitOpening(*this, std::move(opening));
  StartPlay();
}

// Only silences the clip and raises the signal. StartPlay is left to ShowInstructions, which
// resumes when its opening ends, so a skip does not start play a second time.
void Shared_PlatformerGameManager::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = Audio()) a->stop();
  skip_.raise();
}

// moveParticle is a one-shot flag: it is lowered before the report, so three pickups in one frame
// still trigger the hive once.
void Shared_PlatformerGameManager::update() {
  if (!moveParticle) return;
  moveParticle = false;
  if (eng::Transform* p = particleToHiveReference.get()) p->object()->set_active(false);
  if (eng::Transform* h = hiveReference.get())
    if (eng::Animator* a = h->object()->get_component<eng::Animator>()) a->set_trigger("ItemCollected");
}

void Shared_PlatformerGameManager::ItemPicketUp(eng::Object* o) {
  if (!o) return;
  eng::AudioSource* audio = Audio();
  if (audio && bubblePopSfx) audio->play_one_shot(bubblePopSfx);
  // The position is copied first because the pop effect and the chest trail both start from it.
  // The effect is placed at z 0 whatever depth the item had.
  const eng::Vec3 pos = o->transform().position();
  if (eng::ParticleSystem* p = popParticleEffect.get()) {
    p->transform().set_position({pos.x, pos.y, 0.0f});
    p->play();
  }
  IMinigameHost& g = MinigameHost();
  g.CollectToChest({pos.x, pos.y}, 1.5f);
  moveParticle = true;
  if (Shared_PickableItem* item = o->get_component<Shared_PickableItem>())
    if (audio && item->correspondingSFX) audio->play_one_shot(item->correspondingSFX);
  // The followers get a pointer into an object already marked for destruction. They must take the
  // position during the call and not keep the pointer.
  eng::world().destroy(o);
  if (kits::IPickupFollowers* geese = goslingManager.get()) geese->FollowPickup(&o->transform());
  correctItemsPickedUp += 1;
  // With correctItemsToPickup at 10, the tenth pickup gives 10 > 10, which is false, and the
  // eleventh wins. Later pickups still count, but GameEnded keeps the win from running again.
  if (correctItemsPickedUp > correctItemsToPickup && !GameEnded) {
    GameEnded = true;
    if (vanishSpawnedItemsOnEnd)
      if (Shared_PlatformSpawner* s = eng::world().find_first<Shared_PlatformSpawner>()) s->HideAllSpawnedItems();
    // When this is set, the shared ending is skipped and the listeners of gameEndEvent must
    // provide the end screen.
    if (!endScreenHandlesInEvents) {
      end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true,
                .music = kits::EndOnce::Music::StopAfter});
    }
    gameEndEvent.invoke();
    eng::log_info("Win");
  }
  itemPickEvent.invoke();
}

void Shared_PlatformerGameManager::OnObstacleCollide(eng::Object* o) {
  if (!o) return;
  eng::AudioSource* audio = Audio();
  if (obstacleAnimated) {
    // The first sound plays only when no bite is running, the second on every hit.
    // animationPlaying belongs to the manager, not to the obstacle, so a different obstacle hit
    // during a bite does not open its mouth either.
    if (!animationPlaying && audio && objectCollideSound) audio->play_one_shot(objectCollideSound);
    if (audio && objectCollideSound2) audio->play_one_shot(objectCollideSound2);
    if (!animationPlaying) {
      if (eng::VectorAnimationPlayer* clip = o->get_component_in_children<eng::VectorAnimationPlayer>()) {
        clip->set_sequence("mouth open", true);
        animationPlaying = true;
        // The clip travels as a handle because its obstacle may be destroyed during the 0.867 s
        // wait.
        start_routine(ResetAnimation(eng::Handle<eng::VectorAnimationPlayer>(clip), "Crocodile_idle", 0.867f));
      }
    }
  } else {
    // One effect object is moved to each hit and replayed, not copied, so a new hit takes it away
    // from the previous place.
    if (eng::Object* fx = wrongParticleEffect.get()) {
      fx->transform().set_position(o->transform().position());
      if (eng::ParticleSystem* p = fx->get_component_in_children<eng::ParticleSystem>()) p->play();
    }
    // The sound is read from the obstacle before it is destroyed, and plays on the manager's own
    // source.
    if (Shared_ObstacleObject* ob = o->get_component<Shared_ObstacleObject>())
      if (audio && ob->obstacleHitSound) audio->play_one_shot(ob->obstacleHitSound);
    eng::world().destroy(o);
  }
  if (useCustomEventOnPickup) {
    pickUpEvent.invoke();
  } else if (Shared_PlatformController* c = platformController.get()) {
    c->TriggerObstacleHitEvents();
  }
  // Reached by both kinds of obstacle, so a hit during a running bite is reported too.
  MinigameHost().OnHitObstacle(1);
}

eng::Routine Shared_PlatformerGameManager::ResetAnimation(eng::Handle<eng::VectorAnimationPlayer> clip, std::string sequence,
                                                          float delay) {
  co_await eng::Seconds{delay};
  if (eng::VectorAnimationPlayer* c = clip.get()) c->set_sequence(sequence, true);
  // Cleared even when the clip is gone; otherwise no later obstacle could bite.
  animationPlaying = false;
}
